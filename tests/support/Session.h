#pragma once

#include "support/Clerk.h"
#include "support/CounterProbe.h"
#include "support/Demo.h"
#include "support/ProbeForm.h"
#include "support/Testing.h"

#include "counter/CounterSession.h"
#include "standin/desktop/ObjectPool.h"
#include "standin/desktop/Services.h"

#include <list>
#include <optional>

/// A counter session of no form and no station: the stand-in's request objects, a scripted counter, and the
/// demo operator at the menu of the probe form. Every borrowed object must be back in the pool at the end.
class LoneSession {
public:
    static constexpr int kMenuId = ProbeForm::kMenuId;

    LoneSession();
    ~LoneSession();
    Q_DISABLE_COPY_MOVE(LoneSession)

    /// The operator of the demo station, working for no client yet.
    static TRCommonInfo DemoOperator();

    /// Another session on the same counter, pool and context.
    TCounterSession& Open() { return others_.emplace_back(services, context); }

    TRCommonInfo context = DemoOperator();
    standin::Services services;
    ScriptedCounter& counter;
    standin::ObjectPool& pool;

private:
    QWidget screen_;
    std::optional<TCounterSession> own_{std::in_place, services, context};
    std::list<TCounterSession> others_;

public:
    Clerk clerk{screen_};
    TCounterSession& session = *own_;
};

class SessionTest : public testing::Test, public LoneSession {};
