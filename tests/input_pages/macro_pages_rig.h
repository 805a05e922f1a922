#pragma once
// The running program's main window with the key, macro and pattern pages
// installed on a data folder of the test's own, the simulated mouse and
// keyboard connected and read, and helpers to act and look as a user.

#include "live_window.h"

#include "quellix/app/config_calls.h"
#include "quellix/app/key_pages_host.h"
#include "quellix/app/macro_pages_host.h"
#include "quellix/input/macro_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quellix::app::test {

class MacroPagesRig : public ::testing::Test {
protected:
    // Connects the devices and starts the pages up as the program's
    // start-up does (the test installs them after the window's own).
    void Open(std::vector<sim::Model> models = {sim::Model::Mouse, sim::Model::Keyboard}) {
        for (sim::Model model : models) {
            live_.simulator().plug(model);
        }
        for (int i = 1; i <= 4; ++i) {
            std::filesystem::copy_file(std::filesystem::path(SHIPPED_DEFAULTS_DIR) / patternFile(i),
                                       factory_.path() / patternFile(i),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        live_.Open();
        calls_ = std::make_unique<ConfigCalls>(
            std::shared_ptr<config::DeviceConfigs>(std::shared_ptr<void>(),
                                                   &live_.window().Configs()),
            [this](device::DeviceKind kind) -> device::DeviceSession& {
                return live_.window().Session(kind);
            },
            [this](device::DeviceKind kind) { return dir(kind); });
        calls_->setFactoryDefaultsDir(factory_.path());
        InstallKeyPages(live_.window(), *calls_);
        InstallMacroPages(live_.window(), *calls_);
        for (sim::Model model : models) {
            const auto kind = model == sim::Model::Mouse ? device::DeviceKind::Mouse
                                                         : device::DeviceKind::Keyboard;
            ASSERT_TRUE(live_.WaitForConnectSequences({kind}));
            auto& session = live_.window().Session(kind);
            if (kind == device::DeviceKind::Mouse) {
                calls_->readMouseImage(session);
            } else {
                calls_->readKeyboardImage(session);
            }
        }
        for (auto feature :
             {ui::Feature::KeyAssignment, ui::Feature::Macros, ui::Feature::PointerPatterns}) {
            live_.window().Page(feature).StartUp(ui::StartUpStep::Remembered);
        }
        live_.backend().Pump();
    }

    // Shows a device tab's sub-page ("ms_tab", "ms_macro_Op_tab").
    void ShowPage(const char* tab, const char* subTab) {
        ASSERT_TRUE(live_.WaitFor([&] { return live_.Shown(tab); }));
        ASSERT_TRUE(user().Click(tab));
        ASSERT_TRUE(user().Click(subTab));
    }

    static std::string patternFile(int n) { return "name_" + std::to_string(n) + ".cur"; }

    std::filesystem::path dir(device::DeviceKind kind) {
        const std::filesystem::path d = folder_.path() / std::string(device::kindPrefix(kind));
        std::filesystem::create_directories(d);
        return d;
    }
    void write(device::DeviceKind kind, const std::string& name, const std::string& text) {
        std::ofstream(dir(kind) / name, std::ios::binary) << text;
    }
    // A catalogue of macros with these names, each with one key action.
    void writeLibrary(device::DeviceKind kind, const std::vector<std::string>& names) {
        std::string catalogue =
            "[MACROCOUNT]\ncount=" + std::to_string(names.size()) + "\n[MACRONAME]\n";
        for (std::size_t i = 0; i < names.size(); ++i) {
            catalogue += std::to_string(i) + "=" + names[i] + "\n";
            write(kind, names[i] + ".mac",
                  "[MACROACTIONCOUNT]\ncount=1\n[MACROACTION]\n0=0,0,138,4,1,keyboard_key_A\n");
        }
        write(kind, std::string(input::macroCatalogueName(kind)), catalogue);
    }
    input::MacroLibrary library(device::DeviceKind kind) {
        input::MacroLibrary lib(kind, dir(kind));
        EXPECT_TRUE(lib.load().ok());
        return lib;
    }
    std::vector<std::string> actionsOf(device::DeviceKind kind, const std::string& name) {
        const auto file = input::readMacroFile(dir(kind) / (name + ".mac"), 1000);
        EXPECT_TRUE(file.ok()) << file.result().describe();
        return file.ok() ? file->actions : std::vector<std::string>{};
    }

    dui::UserDriver user() { return dui::UserDriver(live_.window(), live_.backend()); }
    dui::CControlUI* find(const std::string& name) { return live_.window().FindControl(name); }
    // The texts of a list's or combo's items.
    std::vector<std::string> itemsOf(const std::string& name) {
        std::vector<std::string> texts;
        if (auto* container = dynamic_cast<dui::CContainerUI*>(find(name))) {
            for (int i = 0; i < container->GetCount(); ++i) {
                texts.push_back(container->GetItemAt(i)->GetText());
            }
        }
        return texts;
    }
    // The three label texts of each action item.
    std::vector<std::vector<std::string>> actionRows(const std::string& list) {
        std::vector<std::vector<std::string>> rows;
        if (auto* container = dynamic_cast<dui::CContainerUI*>(find(list))) {
            for (int i = 0; i < container->GetCount(); ++i) {
                auto* item = dynamic_cast<dui::CContainerUI*>(container->GetItemAt(i));
                std::vector<std::string> row;
                for (int c = 0; item != nullptr && c < item->GetCount(); ++c) {
                    row.push_back(item->GetItemAt(c)->GetText());
                }
                rows.push_back(row);
            }
        }
        return rows;
    }
    int boxes(const std::string& text) { return live_.MessageBoxesSaying(text); }
    std::string text(const char* key) { return dui::CResourceManager::GetInstance()->GetText(key); }
    // The next message box is confirmed (unanswered boxes are cancelled).
    void confirmNextBox() { live_.backend().AnswerNextModal("MsgWnd", 1); }

    platform::test::TempDir folder_;
    platform::test::TempDir factory_;
    std::unique_ptr<ConfigCalls> calls_;
    LiveWindow live_;
};

} // namespace quellix::app::test
