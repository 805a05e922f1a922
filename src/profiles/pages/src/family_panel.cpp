#include "quellix/profiles/pages/family_panel.h"

#include "family_effects.h"

#include "quellix/dui/file_dialog.h"
#include "quellix/dui/resource_manager.h"
#include "quellix/platform/debug.h"
#include "quellix/platform/ini.h"
#include "quellix/platform/paths.h"
#include "quellix/profiles/profile_file.h"
#include "quellix/ui/failure_message.h"
#include "quellix/ui/msg_wnd.h"

#include <algorithm>
#include <cerrno>

namespace quellix::profiles::pages {

namespace {

// The open and save dialogs' options: hide read-only, prompt on overwrite.
constexpr dui::DWORD kDialogOptions = dui::OFN_HIDEREADONLY | dui::OFN_OVERWRITEPROMPT;
constexpr int kItemHeight = 25;
constexpr const char* kItemStyle = "listex_item_style";

std::string withSuffix(std::string_view prefix, std::string_view suffix) {
    return std::string(prefix) + std::string(suffix);
}

// "led" for ".led".
std::string_view bareExtension(std::string_view extension) {
    return extension.substr(extension.find_first_not_of('.'));
}

} // namespace

FamilyPanel::FamilyPanel(Family family, ProfileHost& host) : family_(family), host_(host) {}

// ------------------------------------------------------------ controls

dui::CComboUI* FamilyPanel::List() const {
    return dynamic_cast<dui::CComboUI*>(host_.FindControl(std::string(controls().list)));
}

dui::CControlUI* FamilyPanel::Control(std::string_view suffix) const {
    return host_.FindControl(withSuffix(controls().prefix, suffix));
}

int FamilyPanel::ItemCount() const {
    const auto* list = List();
    return list != nullptr ? list->GetCount() : 0;
}

int FamilyPanel::Selection() const {
    const auto* list = List();
    return list != nullptr ? list->GetCurSel() : -1;
}

std::string FamilyPanel::ItemName(int position) const {
    const auto* list = List();
    if (list == nullptr || position < 0 || position >= list->GetCount()) {
        return {};
    }
    return list->GetItemAt(position)->GetUserData();
}

std::vector<std::string> FamilyPanel::ItemNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < ItemCount(); ++i) {
        names.push_back(ItemName(i));
    }
    return names;
}

void FamilyPanel::AppendItem(const std::string& name, bool styled) {
    auto* list = List();
    if (list == nullptr) {
        return;
    }
    auto* item = new dui::CListLabelElementUI;
    if (styled) {
        item->SetFixedHeight(kItemHeight);
        item->SetAttribute("style", kItemStyle);
    }
    item->SetText(name);
    item->SetUserData(name);
    list->Add(item);
}

bool FamilyPanel::SelectQuietly(int position) {
    auto* list = List();
    if (list == nullptr) {
        return false;
    }
    const int before = list->GetCurSel();
    list->SelectItem(position, false, true);
    return list->GetCurSel() != before;
}

bool FamilyPanel::SelectQuietlyInBackground(int position) {
    inBackground_ = true;
    const bool changed = SelectQuietly(position);
    inBackground_ = false;
    return changed;
}

Catalogue FamilyPanel::catalogue() const {
    return Catalogue(family_, host_.DataDirectory(family_));
}

ProfileStore FamilyPanel::Store() const {
    return ProfileStore::open(family_, host_.DataDirectory(family_), host_.Files());
}

void FamilyPanel::ShowMessage(const char* key) {
    if (postMessages_) {
        ui::CMsgWnd::PostMessageBox(host_.Window(), key);
    } else {
        ui::CMsgWnd::MessageBox(host_.Window(), key);
    }
}

void FamilyPanel::ShowFailure(const char* key, const Result& result) {
    if (inBackground_) {
        if (!result) {
            platform::debugOutput(std::string(familyInfo(family_).name) + " (watcher): " + key +
                                  ": " + result.describe());
        }
        return;
    }
    ui::ShowFailure(host_.Window(), key, result, !postMessages_);
}

// ------------------------------------------------------------ files

std::optional<std::vector<std::uint8_t>>
FamilyPanel::ReadForTransfer(const std::filesystem::path& path, std::size_t bytes) {
    const FamilyInfo& info = familyInfo(family_);
    std::vector<std::uint8_t> payload(bytes != 0 ? bytes : info.payloadBytes, 0);
    const Result result = path.empty()
                              ? Result::failure(Status::FileError, "no file", ENOENT)
                              : readProfileFile(path, ReadMode::Lenient, info.kind, payload);
    if (result) {
        return payload;
    }
    platform::debugOutput(std::string(readDiagnostic(result)) + " " + path.string());
    ShowFailure(result == Status::BadFile ? "message_text_9" : "message_text_8", result);
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> FamilyPanel::ReadDefault(std::size_t bytes) {
    const std::string_view name = defaultFileName(family_, host_.KeyboardVariant());
    return ReadForTransfer(resolveNoCase(host_.DefaultsDirectory(), name), bytes);
}

bool FamilyPanel::NameUsable(const std::string& name) {
    const NameProblem problem = checkProfileName(name, familyInfo(family_).extension);
    if (problem == NameProblem::None) {
        return true;
    }
    platform::debugOutput("profile name refused (" + std::string(describe(problem)) + ")");
    ShowMessage(kBadNameMessage);
    return false;
}

std::optional<std::string> FamilyPanel::AskForFile(bool save, std::string_view extension,
                                                   const std::string& proposedName) {
    const std::string bare(bareExtension(extension));
    const auto text = [](const char* key) {
        return dui::CResourceManager::GetInstance()->GetText(key);
    };
    // Profiles are exchanged with other people and machines: the dialogs
    // start where the user keeps documents; an export proposes the
    // profile's own name.
    auto request = dui::MakeFileDialog(
        save, text(save ? "dlg_export_profile" : "dlg_import_profile"),
        platform::dataDirectories().documentsDir().string(),
        save ? proposedName + "." + bare : std::string(),
        {text("dlg_filter_profiles") + " (*." + bare + ")", {"*." + bare}}, host_.Window());
    request.options = kDialogOptions;
    return dui::ShowFileDialog(request);
}

// ------------------------------------------------------------ Fill

bool FamilyPanel::Fill() {
    auto* list = List();
    if (list == nullptr) {
        platform::debugOutput("profile list " + std::string(controls().list) + " is missing");
        return true;
    }
    list->RemoveAll();
    ProfileStore store = Store();
    if (store.count() != 0) {
        for (const std::string& name : store.view().names) {
            AppendItem(name, true);
        }
        return true;
    }
    // First run: the first profile is made from the factory default.  The
    // start-up sequence goes on while a box says what is missing.
    postMessages_ = true;
    const auto payload = ReadDefault();
    postMessages_ = false;
    if (!payload) {
        return false;
    }
    const std::string first = "profile1";
    FirstFailure failure;
    failure.note(store.writeProfile(store.profilePath(first), *payload));
    AppendItem(first, true);
    store.select(store.add(first));
    failure.note(store.commit());
    postMessages_ = true;
    ShowFailure(kSaveFailedMessage, failure.result());
    postMessages_ = false;
    return true;
}

// ------------------------------------------------------------ Select

void FamilyPanel::Select(int position) {
    if (position < 0 || position >= ItemCount()) {
        return;
    }
    ProfileStore store = Store();
    if (auto* edit = Control("_profile_name_edit")) {
        edit->SetText(ItemName(position));
    }
    // The profile still applies when the choice cannot be remembered; the
    // commit logs why.  An operation that selects what it made has
    // remembered the choice already: nothing is written then.
    store.select(position);
    ignoreResult(store.commit());
    const LinkEntry link = store.linkAt(position);
    if (platform::leadingInteger(link.flag) != 0) {
        if (hasDirectory(link.program)) {
            ShowLinked(link.program);
            SetCheck(true, false);
        } else {
            // A damaged entry names no program: shown as not linked, and
            // the profile is applied all the same.
            platform::debugOutput(store.file().string() + ": link " + std::to_string(position) +
                                  " names no program");
            ShowUnlinked();
            SetCheck(false, false);
        }
    } else {
        ShowUnlinked();
        SetCheck(false, true);
    }
    host_.Load(family_, position);
    AfterSelect();
}

void FamilyPanel::AfterSelect() {
    const Effects& e = selectEffects(family_);
    const device::DeviceKind page = controls().page;
    if (e.hiddenPanel != nullptr) {
        HidePanel(e.hiddenPanel);
    }
    if (e.wheelSpeed) {
        host_.ApplyWheelSpeed();
    }
    if (e.refresh != ui::Feature::Count) {
        host_.RefreshPage(e.refresh, page);
    }
    if (e.lightingChanged) {
        host_.SetLightingChanged(page);
    }
    if (e.keyLabels) {
        host_.RefreshPage(ui::Feature::KeyAssignment, page);
    }
    if (e.keyPage) {
        ShowFailure("message_device_failed", host_.WriteKeyPage(family_));
    }
}

// ------------------------------------------------------------ Add

void FamilyPanel::Add() {
    const std::string name = nextFreeName(ItemNames());
    AppendItem(name, true);
    ProfileStore store = Store();
    const std::filesystem::path file = store.profilePath(name);
    // A file left under that name earlier is never taken for the new
    // profile, whatever happens below.
    ignoreResult(store.removeProfile(file));
    const auto payload = ReadDefault();
    const int position = store.add(name);
    if (!payload) {
        // The entry stays, without a file, as the user sees it.
        ShowFailure(kSaveFailedMessage, store.commit());
        return;
    }
    // The new profile is the one selected below: remembered in the same
    // write.
    store.select(position);
    FirstFailure failure;
    failure.note(store.commit());
    if (family_ == Family::KeyboardLighting) {
        host_.PlaceKeyboardLighting(*payload);
    }
    failure.note(store.writeProfile(file, *payload));
    ShowFailure(kSaveFailedMessage, failure.result());
    SelectQuietly(ItemCount() - 1);
}

// ------------------------------------------------------------ Delete

void FamilyPanel::Delete() {
    if (ItemCount() == 1) {
        ShowMessage("message_text_11");
        return;
    }
    const int removed = Selection();
    auto* list = List();
    if (removed < 0 || list == nullptr) {
        return; // nothing selected: nothing to ask about
    }
    if (!ui::CMsgWnd::AskAbout(host_.Window(), kDeleteQuestion, ItemName(removed))) {
        return;
    }
    // The catalogue without the profile first, and its file only then: a
    // crash between the two leaves a file no catalogue names, never a
    // catalogue that names a missing file.  The last profile, selected
    // below, is remembered in the same write.
    ProfileStore store = Store();
    const std::filesystem::path file = store.fileOf(ItemName(removed));
    const int last = ItemCount() - 2;
    store.remove(removed);
    store.select(last);
    if (Result written = store.commit(); !written) {
        ShowFailure(kSaveFailedMessage, written); // the profile stays, listed and on disk
        return;
    }
    if (!file.empty()) {
        if (Result gone = store.removeProfile(file); !gone) {
            // Only a file that no profile names stays behind.
            platform::debugOutput("profile file " + file.string() +
                                  " not removed: " + gone.describe());
        }
    }
    list->RemoveAt(removed);
    SelectQuietly(last);
}

// ------------------------------------------------------------ Copy

void FamilyPanel::Copy() {
    const int source = Selection();
    if (source < 0) {
        return;
    }
    const std::string name = copyName(ItemName(source), ItemNames());
    if (!NameUsable(name)) {
        return;
    }
    ProfileStore store = Store();
    const auto payload = ReadForTransfer(store.fileOf(ItemName(source)));
    if (!payload) {
        return;
    }
    if (Result written = store.writeProfile(store.profilePath(name), *payload); !written) {
        ShowFailure(kSaveFailedMessage, written); // no entry for a copy that has no file
        return;
    }
    AppendItem(name, false);
    // A copy starts unlinked (the position may hold the link of a profile
    // deleted earlier) and is the profile selected below.
    store.select(store.add(name));
    ShowFailure(kSaveFailedMessage, store.commit());
    SelectQuietly(ItemCount() - 1);
}

// ------------------------------------------------------------ Rename

void FamilyPanel::Rename() {
    auto* edit = Control("_profile_name_edit");
    const std::string name = edit != nullptr ? edit->GetText() : std::string();
    if (name.empty()) {
        ShowMessage("message_text_14");
        return;
    }
    const auto* list = List();
    for (int i = 0; i < ItemCount(); ++i) {
        if (equalsNoCase(list->GetItemAt(i)->GetText(), name)) {
            ShowMessage("message_text_15");
            return;
        }
    }
    if (!NameUsable(name)) {
        return;
    }
    const int position = Selection();
    if (position < 0) {
        return;
    }
    // Nothing is lost on the way: the new file is written and read back
    // before the catalogue names it, and the old file goes last.
    ProfileStore store = Store();
    const std::string old = ItemName(position);
    const std::filesystem::path oldFile = store.fileOf(old);
    const auto payload = ReadForTransfer(oldFile);
    if (!payload) {
        return;
    }
    const FamilyInfo& info = familyInfo(family_);
    const std::filesystem::path newFile = store.profilePath(name);
    const Result renamed = [&] {
        std::vector<std::uint8_t> check(payload->size(), 0);
        if (Result written = store.writeProfile(newFile, *payload); !written) {
            return written;
        }
        if (Result back = readProfileFile(newFile, ReadMode::Exact, info.kind, check); !back) {
            return back;
        }
        if (check != *payload) {
            return Result::failure(Status::BadFile, "read back differently, " + newFile.string());
        }
        store.rename(position, name);
        if (store.nameAt(position) != name) {
            return Result::failure(Status::BadFile, "the catalogue would keep another name, " +
                                                        store.file().string());
        }
        return store.commit();
    }();
    if (!renamed) {
        // The catalogue still names the old file; the box names the failure.
        platform::debugOutput("rename of profile " + old + " to " + name + " failed; kept " + old);
        if (newFile != oldFile) {
            ignoreResult(store.removeProfile(newFile));
        }
        ShowFailure(kSaveFailedMessage, renamed);
        return;
    }
    ignoreResult(store.removeProfile(oldFile));
    auto* item = List()->GetItemAt(position);
    item->SetText(name);
    item->SetUserData(name);
    edit->SetText(name);
    List()->Invalidate();
}

// ------------------------------------------------------------ Import, Export

void FamilyPanel::Import() {
    const int position = Selection();
    if (position < 0) {
        return;
    }
    const auto chosen = AskForFile(false, familyInfo(family_).extension, {});
    if (!chosen) {
        return;
    }
    const auto payload = ReadForTransfer(*chosen);
    if (!payload) {
        return;
    }
    const ProfileStore store = Store();
    if (Result written = store.writeProfile(store.fileOf(ItemName(position)), *payload); !written) {
        ShowFailure(kSaveFailedMessage, written); // the profile keeps its contents
        return;
    }
    // Away and back, so Select loads the imported payload.
    SelectQuietly(position - 1);
    SelectQuietly(position);
}

void FamilyPanel::Export() {
    const int position = Selection();
    if (position < 0) {
        return;
    }
    const auto chosen = AskForFile(true, familyInfo(family_).extension, ItemName(position));
    if (!chosen) {
        return;
    }
    const ProfileStore store = Store();
    const auto payload = ReadForTransfer(store.fileOf(ItemName(position)));
    if (!payload) {
        return;
    }
    ShowFailure(kSaveFailedMessage, store.writeProfile(*chosen, *payload));
}

// ------------------------------------------------------------ Reset

void FamilyPanel::Reset() {
    if (const char* name = panelHiddenBeforeReset(family_)) {
        HidePanel(name);
    }
    const auto defaults = ReadDefault(resetDefaultBytes(family_));
    if (!defaults) {
        return;
    }
    ShowFailure(kSaveFailedMessage, host_.ResetToDefault(family_, *defaults));
    AfterReset();
}

void FamilyPanel::HidePanel(const char* name) {
    if (auto* panel = host_.FindControl(name); panel != nullptr && panel->IsVisible()) {
        panel->SetVisible(false);
        panel->SetEnabled(false);
    }
}

void FamilyPanel::AfterReset() {
    const Effects& e = resetEffects(family_);
    if (e.refresh != ui::Feature::Count) {
        host_.RefreshPage(e.refresh, controls().page);
    }
    if (e.lightingChanged) {
        host_.SetLightingChanged(controls().page);
    }
}

void FamilyPanel::ToggleEditRow() {
    if (auto* row = Control("_profile_edit")) {
        row->SetVisible(!row->IsVisible());
    }
}

} // namespace quellix::profiles::pages
