#include "quellix/app/main_wnd.h"

#include <atomic>
#include <string_view>

#include "quellix/app/config_calls.h"
#include "quellix/app/profile_watchers.h"
#include "quellix/dui/builder.h"
#include "quellix/dui/container.h"
#include "quellix/dui/menu.h"
#include "quellix/dui/resource_manager.h"
#include "quellix/dui/toolkit.h"
#include "quellix/input/capture_system.h"
#include "quellix/platform/debug.h"
#include "quellix/platform/paths.h"
#include "quellix/ui/custom_controls.h"
#include "quellix/ui/msg_wnd.h"
#include "quellix/ui/shell_settings.h"

#include "page_installation.h"

namespace quellix::app {

namespace {

std::atomic<dui::HWND> g_mainWindow{dui::kNullWindow};

struct SubLayout {
    std::string_view className;
    std::string_view file;
};

// The page sub-layouts a layout names by class.
constexpr SubLayout kSubLayouts[] = {
    {"kb_Key_UI", "keyboard_key.xml"},     {"kb_Deng_UI", "keyboard_deng.xml"},
    {"kb_Macro_UI", "keyboard_macro.xml"}, {"MS_Deng_UI", "Mouse_deng.xml"},
    {"MS_Macro_UI", "Mouse_macro.xml"},    {"MS_Key_UI", "Mouse_key.xml"},
    {"MP_deng_UI", "MousePad_deng.xml"},   {"MS_DPI_UI", "Mouse_DPI.xml"},
    {"MS_CURSOR_UI", "Mouse_cursor.xml"},  {"kb_CURSOR_UI", "Mouse_cursor.xml"},
};

constexpr const char* kCaptionButtonNames[] = {"closebtn", "maxbtn", "restorebtn", "minbtn",
                                               "skinbtn"};
constexpr const char* kLightingPalettes[] = {"ms_deng_Color_Pallet", "mp_deng_Color_Pallet",
                                             "kb_deng_Color_Pallet"};

template <std::size_t N>
void cacheNumbered(dui::CPaintManagerUI& pm, const char* prefix,
                   std::array<dui::CControlUI*, N>& cache) {
    for (std::size_t i = 0; i < N; ++i) {
        cache[i] = pm.FindControl(prefix + std::to_string(i));
    }
}

} // namespace

dui::HWND MainWindowHandle() {
    return g_mainWindow.load();
}

std::optional<dui::CDuiString> SubLayoutFor(const dui::CDuiString& className) {
    for (const auto& entry : kSubLayouts) {
        if (dui::EqualsNoCase(className, entry.className)) {
            return dui::CDuiString(entry.file);
        }
    }
    return std::nullopt;
}

CMainWnd::CMainWnd(std::unique_ptr<DeviceConfigCalls> calls, std::optional<ui::ShellSettings> shell)
    : configs_(std::make_shared<config::DeviceConfigs>()),
      link_(std::make_shared<DeviceLink>(calls ? std::move(calls) : MakeConfigCalls())),
      framesEnabled(link_->framesEnabled),
      showWindowMessage_(dui::RegisterWindowMessage(kShowWindowMessage)),
      saveFailures_("message_changes_not_saved", [this] { return GetHWND(); }) {
    for (device::DeviceKind kind : device::kAllDeviceKinds) {
        commands_[device::kindIndex(kind)] = std::make_unique<device::CommandQueue>(
            Session(kind), [](device::CommandQueue::Task task) { dui::PostTask(std::move(task)); },
            std::string(device::kindWord(kind)));
    }
    capture_ = std::make_unique<input::InputCapture>(*this, input::openCaptureSystem(*this));
    // The lighting workers animate what the devices' records hold; the
    // synchronised record stays the link's own.
    lighting::LightingRecords records = link_->ownLightingRecords.records();
    records.pad = configs_->pad.record.span();
    records.mouse = configs_->mouse.record.span();
    records.keyboard = configs_->keyboard.record.span();
    records.keyboardCustom = {configs_->keyboard.custom.span(),
                              configs_->keyboard.keyColours.span()};
    records.keyboardVariant = &configs_->keyboard.variant;
    link_->lightingWorkers.setRecords(records);
    if (configCalls_ != nullptr) {
        desktop_ = platform::openDesktopSettings();
        configCalls_->setSaveNotice(saveFailures_.forAnyThread());
        configCalls_->setWheelSpeedApplier([desktop = desktop_.get()](int lines) {
            if (dui::Toolkit* toolkit = dui::Toolkit::current()) {
                toolkit->dispatcher().post([desktop, lines] { desktop->setWheelLines(lines); });
            }
        });
    }
    InstallFeaturePages(*this, {*capture_, configCalls_, desktop_.get(), std::move(shell)});
}

std::unique_ptr<DeviceConfigCalls> CMainWnd::MakeConfigCalls() {
    auto calls = std::make_unique<ConfigCalls>(
        configs_,
        [this](device::DeviceKind kind) -> device::DeviceSession& { return Session(kind); },
        ConfigCalls::DirectoryLookup{},
        [](std::string_view key) {
            // Asked for on a detection worker: the box opens on the UI thread.
            ui::CMsgWnd::PostMessageBox(MainWindowHandle(), std::string(key));
        });
    configCalls_ = calls.get();
    return calls;
}

CMainWnd::~CMainWnd() {
    StopCommands();
    // Normally the destroy message already stopped the workers.
    if (workers_.started()) {
        workers_.stopAll(std::chrono::milliseconds(kShutdownWaitMs));
    }
    dui::CMenuWnd::DestroyMenu();
    tray_.DeleteTrayIcon();
    if (g_mainWindow.load() == GetHWND()) {
        g_mainWindow.store(dui::kNullWindow);
    }
}

dui::CControlUI* CMainWnd::CreateControl(const dui::CDuiString& className) {
    if (const auto file = SubLayoutFor(className)) {
        // Built into this window's paint manager, without a further callback.
        dui::CDialogBuilder builder;
        dui::CControlUI* page = builder.Create(*file, {}, nullptr, &m_pm);
        if (page == nullptr) {
            platform::debugOutput("sub-layout " + *file + ": " + builder.GetLastErrorMessage());
        }
        return page;
    }
    if (dui::EqualsNoCase(className, "CircleProgress")) {
        return new ui::CCircleProgressUI;
    }
    if (dui::EqualsNoCase(className, "DeviceKeyButton")) {
        return new ui::CDeviceKeyButtonUI;
    }
    return nullptr;
}

void CMainWnd::InitWindow() {
    platform::debugOutput("InitWindow");
    dui::CResourceManager* resources = dui::CResourceManager::GetInstance();
    resources->SetTextQueryInterface(this);
    if (!resources->LoadLanguage("lan_cn.xml")) {
        platform::debugOutput("lan_cn.xml: " + resources->GetLastError());
    }

    for (int i = 0; i < kCaptionButtonCount; ++i) {
        captionButtons_[std::size_t(i)] = FindControl(kCaptionButtonNames[i]);
    }
    cacheNumbered(m_pm, "ms_dkey_", mouseKeys_);
    cacheNumbered(m_pm, "mp_dkey_", padKeys_);
    cacheNumbered(m_pm, "kb_dkey_", keyboardKeys_);

    g_mainWindow.store(GetHWND());

    for (const char* name : kLightingPalettes) {
        if (auto* palette = FindControl<dui::CColorPaletteUI>(name)) {
            palette->SetSelectColor(kPalettePreselect);
        }
    }

    tray_.CreateTrayIcon(GetHWND(), kTrayIconId, kTrayTip);
    dui::SetProcessDPIAwareness(1);
}

ui::FeaturePage& CMainWnd::Page(ui::Feature feature) {
    return *pages_[static_cast<std::size_t>(feature)];
}

bool CMainWnd::CommandsBusy() const {
    for (const auto& queue : commands_) {
        if (queue->busy()) {
            return true;
        }
    }
    return false;
}

void CMainWnd::StopCommands() {
    for (const auto& queue : commands_) {
        queue->stop();
    }
}

void CMainWnd::BeginRefresh() {
    ++*refreshes_;
    dui::PostTask([refreshes = std::weak_ptr<int>(refreshes_)] {
        if (auto count = refreshes.lock()) {
            --*count;
        }
    });
}

void CMainWnd::SetPage(ui::Feature feature, std::unique_ptr<ui::FeaturePage> page) {
    if (page) {
        pages_[static_cast<std::size_t>(feature)] = std::move(page);
    }
}

void CMainWnd::LanguageChanged() {
    for (const auto& page : pages_) {
        page->LanguageChanged();
    }
}

void CMainWnd::BringToFront() {
    ShowWindow(true);
    SysCommand(dui::SC_RESTORE);
    SetTopmost(true);
    SetTopmost(false);
}

void CMainWnd::PutAway() {
    if (dui::IsTrayAvailable()) {
        ShowWindow(false);
        return;
    }
    // Without a tray a hidden window could never be brought back nor
    // closed: it is minimised instead.
    if (!IsMinimized()) {
        SysCommand(dui::SC_MINIMIZE);
    }
}

bool CMainWnd::HideWithoutDevice(bool& boxOpen) {
    if (link_->anyConnected()) {
        return false;
    }
    if (dui::IsTrayAvailable()) {
        ShowWindow(false);
    } else {
        // Nothing else can bring the window back: it comes up, and the box
        // says why the pages are empty.
        BringToFront();
    }
    if (!boxOpen) {
        boxOpen = true;
        ui::CMsgWnd::MessageBox(GetHWND(), "message_text_1");
        boxOpen = false;
    }
    return true;
}

void CMainWnd::OnShowWindowMessage(dui::LPARAM from) {
    if (startHidden_ && from == kShowRequestFromDetection) {
        return;
    }
    if (!HideWithoutDevice(showRuleBoxOpen_)) {
        BringToFront();
    }
}

void CMainWnd::OnTrayClick() {
    if (HideWithoutDevice(trayRuleBoxOpen_)) {
        return;
    }
    BringToFront();
    m_pm.Invalidate();
    m_pm.NeedUpdate();
    SetTimer(kTimerConnectedRepaint, 10);
}

void CMainWnd::OnLastDeviceRemoved() {
    platform::debugOutput("last device removed: message_text_20");
    if (auto* tab = FindControl("ms_deng_Op_tab")) {
        tab->SetFocus();
    }
    ui::CMsgWnd::ShowAutoClose(GetHWND());
    PutAway();
}

void CMainWnd::StartUp() {
    if (startedUp_) {
        return;
    }
    startedUp_ = true;
    // The remembered background first, then the pages' lists (macros,
    // pointer patterns, profiles).
    StartUpPages(ui::StartUpStep::Remembered);
    for (device::DeviceKind kind : device::kAllDeviceKinds) {
        Session(kind).setIdentity(device::identityOf(kind));
        Session(kind).connected = 0;
    }
    StartUpPages(ui::StartUpStep::MachineNotes);
    PutAway();
    link_->attach(GetHWND(), showWindowMessage_);
    StartWorkers();
    SetTimer(kTimerRepaint, 100);
    SetTimer(kTimerReadKeyboard, 500);
    SetTimer(kTimerReadPad, 500);
    StartUpPages(ui::StartUpStep::WorkersRunning);
}

void CMainWnd::StartUpPages(ui::StartUpStep step) {
    for (auto& page : pages_) {
        page->StartUp(step);
    }
}

std::optional<dui::CDuiString> CMainWnd::QueryControlText(const dui::CDuiString& key,
                                                          const dui::CDuiString&) {
    return ui::QueryShellText(key, dui::CResourceManager::GetInstance()->GetLanguage());
}

void CMainWnd::StartWorkers() {
    using device::DeviceKind;
    std::shared_ptr<DeviceLink> link = link_;
    const DeviceWorkerTiming timing = timing_;
    auto detection = [link, timing](DeviceKind kind) {
        return [link, timing, kind](platform::Event& stop) {
            device::runDetection(kind, link->sessionPointers(), *link, stop, timing.detection);
        };
    };
    auto listener = [link, timing](const device::ListenerTarget& target, std::size_t record,
                                   void (DeviceLink::*announce)(std::uint16_t)) {
        return [link, timing, &target, record, announce](platform::Event& stop) {
            device::HidDeviceRecord& hid = link->listenerRecords[record];
            device::runListener(
                target, hid, [&](std::uint16_t usage) { ((*link).*announce)(usage); }, stop,
                timing.listener);
        };
    };
    link->lightingWorkers.setTiming(timing.lighting);
    auto lighting = [link](DeviceKind kind) {
        return [link, kind](platform::Event& stop) { link->lightingWorkers.runKind(kind, stop); };
    };
    std::vector<WorkerEntry> entries = {
        {"keyboard detection", detection(DeviceKind::Keyboard)},
        {"mouse detection", detection(DeviceKind::Mouse)},
        {"mouse pad detection", detection(DeviceKind::MousePad)},
        {"mouse listener", listener(device::kMouseListener, 0, &DeviceLink::mouseAnnounced)},
        {"keyboard listener",
         listener(device::kKeyboardListener, 1, &DeviceLink::keyboardAnnounced)},
        {"keyboard lighting", lighting(DeviceKind::Keyboard)},
        {"mouse lighting", lighting(DeviceKind::Mouse)},
        {"mouse pad lighting", lighting(DeviceKind::MousePad)},
        {"synchronised lighting",
         [link](platform::Event& stop) { link->lightingWorkers.runSync(stop); }},
    };
    for (const profiles::WatcherInfo& watcher : profiles::kWatchers) {
        entries.push_back({watcher.name, profileWatcherWorker(*this, watcher, watcherSetup_)});
    }
    workers_.start(std::move(entries), std::chrono::milliseconds(20));
}

void CMainWnd::ShutDown() {
    if (shutDown_) {
        return;
    }
    shutDown_ = true;
    platform::debugOutput("退出测试");
    ShowWindow(false);
    // A command in the middle of an exchange ends with it; what the user
    // asked for after it is not sent any more.
    StopCommands();
    if (workers_.started()) {
        // A listener may be blocked sending its message: answer such
        // messages (they do nothing once the shutdown began) until every
        // worker has seen its stop event.
        const auto result = workers_.stopAll(std::chrono::milliseconds(kShutdownWaitMs), [] {
            dui::Toolkit::current()->dispatcher().runPending();
        });
        platform::debugOutput(shutdownWaitTrace(result));
    }
    dui::PostQuitMessage(0);
}

} // namespace quellix::app
