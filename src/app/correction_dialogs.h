#pragma once

#include "app/correction_flow.h"

namespace rz {

class TzvLan;

// The correction dialog on screen (TfrmCorrection), run modally.
class QtCorrectionDialogs final : public CorrectionDialogs {
public:
    explicit QtCorrectionDialogs(const TzvLan& lan) : lan_(lan) {}
    bool AskSwap(const CorrectionPrompt& prompt) override;

private:
    const TzvLan& lan_;
};

}  // namespace rz
