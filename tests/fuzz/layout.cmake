quellix_fuzz(layout_fuzz quellix_dui)
