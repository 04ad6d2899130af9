/*
 * Carries one offload run between JSON and the record, with a single field list for both
 * directions. `normalized()` stands apart from that path: neither `fromJSON` nor `toJSON` calls
 * it, so a sender applies it before writing.
 */
#include "kit/System/BrevikOffloadLiveProgress.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "kit/System/VornSuiteJSON.hpp"
#include "kit/Utilities/JsonRecordFields.hpp"

namespace vorn {
namespace {

constexpr auto recordFields = [](auto& p, auto& fields) {
    fields.required("timestamp", p.timestamp, readAs<VornSuiteDate>);
    fields.required("isRunning", p.isRunning);
    fields.required("isCompletedSummary", p.isCompletedSummary);
    fields.required("stepIndex", p.stepIndex);
    fields.required("totalSteps", p.totalSteps);
    fields.required("fractionCompleted", p.fractionCompleted);
    fields.required("phaseTitleEN", p.phaseTitleEN);
    fields.required("phaseTitleTR", p.phaseTitleTR);
    fields.required("detailEN", p.detailEN);
    fields.required("detailTR", p.detailTR);
    fields.required("allocatedBytes", p.allocatedBytes);
    fields.required("targetBytes", p.targetBytes);
    fields.required("frozenAppNames", p.frozenAppNames);
    fields.required("livePressure", p.livePressure);
};

}  // namespace

BrevikOffloadLiveProgress BrevikOffloadLiveProgress::normalized() const {
    auto out = *this;
    // The template argument is spelled out because the literal 1 is an int and would not match the
    // 64-bit member. A total of 0 or -3 becomes 1.
    out.totalSteps = std::max<std::int64_t>(totalSteps, 1);
    // A share of 1.3 becomes 1.0 and -0.2 becomes 0.0.
    out.fractionCompleted = std::clamp(fractionCompleted, 0.0, 1.0);
    return out;
}

// `where` opens the error text, so the caller decides how the place of a nested record is named.
JsonResult<BrevikOffloadLiveProgress> BrevikOffloadLiveProgress::fromJSON(const nlohmann::json& value,
                                                                          const std::string& where) {
    if (!value.is_object()) return tl::unexpected(JsonError{where + ": expected an object"});
    return readJsonFields(value, where, BrevikOffloadLiveProgress{}, recordFields);
}

nlohmann::json BrevikOffloadLiveProgress::toJSON() const { return writeJsonFields(*this, recordFields); }

}  // namespace vorn
