/*
 * Starts a counter session that needs no form, and at its end checks that expected windows came
 * and borrowed objects went back.
 */
#include "support/Session.h"

LoneSession::LoneSession()
    : counter(services.Offer<ScriptedCounter>(IK7Comm::kName)),
      pool(services.Offer<standin::ObjectPool>(IObjectPool::kName))
{
    // As a form's set-up leaves them.
    session.InitBusiFields();
}

LoneSession::~LoneSession()
{
    clerk.CheckAllCame();
    // The sessions end before the count, so that what they hold until then is not reported as
    // lost. From here on `session` refers to nothing.
    own_.reset();
    others_.clear();
    EXPECT_EQ(pool.LentCount(), 0) << "objects were not given back to the pool";
}

TRCommonInfo LoneSession::DemoOperator()
{
    return {.BranchNo = demo::kBranch,
            .MenuID = kMenuId,
            .LoginType = '1',
            .OperCode = demo::kOperator,
            .OperName = "林晓岚",
            .Password = demo::kOperatorPassword,
            .Mac = "02-00-5E-10-00-08",
            .OperatorKind = '0',
            .ClientInput = '0',
            .MainBranchNo = 1,
            .MainBranchName = "总部",
            .SysID = 1};
}
