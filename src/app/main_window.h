#pragma once

#include <memory>

#include <QObject>

#include "app/command_line.h"
#include "app/dialog_flows.h"
#include "app/input_dispatcher.h"
#include "app/host_flow_dialogs.h"
#include "host/dialog_host.h"
#include "app/tdata.h"
#include "render/gl_main_surface.h"

namespace rz {

class LiveView;

// The main window (`TfrmMain`): the OpenGL surface showing the main screen, the frame timer and
// the keys, with Tdata behind it.
class TfrmMain : public QObject {
    Q_OBJECT
public:
    TfrmMain(const CommandLine& commandLine, Tdata::Options options);
    ~TfrmMain() override;

    // Shows the window, loads the graphics and starts the frames. When start-up failed (a
    // database could not be opened) it shows the message instead and returns false: the program
    // then ends without ever showing a half-working screen.
    bool Show();
    // The close flow: the close password, the settings saved, the window closed.
    void CloseFlow();

    Tdata& data() { return *data_; }
    MainSurface& surface() { return *window_; }
    InputDispatcher& input() { return *input_; }
    LiveView& liveView() { return *live_; }
    // Replaces the dialogs the flows open (tests script them).
    void setDialogs(FlowDialogs* dialogs);

signals:
    void closed();

private:
    void FormClose();

    CommandLine commandLine_;
    QtDialogHost host_;
    std::unique_ptr<Tdata> data_;
    DialogFlows dialogFlows_;
    std::unique_ptr<MainSurface> window_;
    HostFlowDialogs hostDialogs_{host_};
    std::unique_ptr<InputDispatcher> input_;
    bool closing_ = false;
    std::shared_ptr<LiveView> live_;  // shared with the settings hook
};

}  // namespace rz
