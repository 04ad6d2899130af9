#include "kit/System/BrevikOffloadLiveProgress.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "kit/System/VornSuiteJSON.hpp"

namespace vorn {

BrevikOffloadLiveProgress BrevikOffloadLiveProgress::normalized() const {
    auto out = *this;
    out.totalSteps = std::max<std::int64_t>(totalSteps, 1);
    out.fractionCompleted = std::clamp(fractionCompleted, 0.0, 1.0);
    return out;
}

nlohmann::json BrevikOffloadLiveProgress::toJSON() const {
    JsonObjectBuilder out;
    out.add("allocatedBytes", allocatedBytes)
        .add("detailEN", detailEN)
        .add("detailTR", detailTR)
        .add("fractionCompleted", fractionCompleted)
        .add("frozenAppNames", frozenAppNames)
        .add("isCompletedSummary", isCompletedSummary)
        .add("isRunning", isRunning)
        .add("livePressure", livePressure)
        .add("phaseTitleEN", phaseTitleEN)
        .add("phaseTitleTR", phaseTitleTR)
        .add("stepIndex", stepIndex)
        .add("targetBytes", targetBytes)
        .add("timestamp", VornSuiteDate{timestamp}.text())
        .add("totalSteps", totalSteps);
    return out.build();
}

JsonResult<BrevikOffloadLiveProgress> BrevikOffloadLiveProgress::fromJSON(const nlohmann::json& value,
                                                                          const std::string& where) {
    if (!value.is_object()) return tl::unexpected(JsonError{where + ": expected an object"});
    JsonFields f(value, where);
    BrevikOffloadLiveProgress p;
    p.timestamp = f.required<VornSuiteDate>("timestamp").value;
    p.isRunning = f.required<bool>("isRunning");
    p.isCompletedSummary = f.required<bool>("isCompletedSummary");
    p.stepIndex = f.required<std::int64_t>("stepIndex");
    p.totalSteps = f.required<std::int64_t>("totalSteps");
    p.fractionCompleted = f.required<double>("fractionCompleted");
    p.phaseTitleEN = f.required<std::string>("phaseTitleEN");
    p.phaseTitleTR = f.required<std::string>("phaseTitleTR");
    p.detailEN = f.required<std::string>("detailEN");
    p.detailTR = f.required<std::string>("detailTR");
    p.allocatedBytes = f.required<std::int64_t>("allocatedBytes");
    p.targetBytes = f.required<std::int64_t>("targetBytes");
    p.frozenAppNames = f.requiredList<std::string>("frozenAppNames", JsonFields::readValue<std::string>);
    p.livePressure = f.required<std::string>("livePressure");
    return f.finish(std::move(p));
}

}  // namespace vorn
