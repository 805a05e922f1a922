#pragma once
// The mouse's pointer-pattern page: four patterns ("ms_gun_op_0..3") of 30
// steps ("ms_bullet_op_0..29"); the chosen step's delay and its horizontal
// and vertical moves are edited, and every edit is written to the
// pattern's file at once (one atomic write).  Reset brings the factory
// file back, import and export exchange pattern files, and the save button
// sends the four patterns to the mouse off the UI thread.  UI thread only.

#include "quellix/input/macro_library.h"
#include "quellix/input/pages/macro_pages_host.h"
#include "quellix/ui/feature_page.h"

#include <memory>
#include <optional>
#include <string_view>

namespace quellix::input::pages {

class PatternPage final : public ui::FeaturePage {
public:
    explicit PatternPage(MacroPagesHost& host);

    void OnNotify(dui::TNotifyUI& msg) override;
    // Makes sure the patterns are there, then shows step 1 of pattern 1.
    void StartUp(ui::StartUpStep step) override;

    int Pattern() const { return pattern_; }
    // The step the editor shows; nullopt when none is chosen.
    std::optional<int> Step() const;
    bool Uploading() const { return uploading_; }

private:
    void PatternChosen(int pattern);
    void StepChosen(int step);
    void ChooseStep(int step);
    void ShowStep();
    void SaveStep();
    void NumberTyped(dui::CControlUI& edit, int max);
    void DirectionChanged(std::string_view check);
    void Upload();
    void Reset();
    void Import();
    void Export();

    std::optional<MacroLibrary> Library();
    dui::CControlUI* Control(std::string_view name) const;
    int Number(std::string_view edit, int max) const;
    bool Checked(std::string_view check) const;
    void ShowDirection(std::string_view check, bool negative);
    void Fail(std::string_view whatKey, const Result& result);

    MacroPagesHost& host_;
    int pattern_ = 0;
    int step_ = 0;
    bool stepShown_ = false;
    bool uploading_ = false;
    bool quiet_ = false;
    // A device job's result reaches the page only while it exists.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace quellix::input::pages
