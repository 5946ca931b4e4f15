// Signing, verification and validation of one small event, the per-event work of a
// generate-and-send run. Run by hand: build/bench/esocial_bench
#include <benchmark/benchmark.h>

#include "esocial/security/schema_validator.h"
#include "esocial/security/signature_verifier.h"
#include "esocial/security/xml_signer.h"
#include "support/sample_events.h"
#include "support/shared_folder.h"
#include "support/test_certificates.h"

using namespace esocial;

namespace {

// The signer is built on the first call and kept for the rest of the run. BM_SignEvent calls this
// before its loop, so reading the PKCS#12 file does not count as signing time.
const XmlSigner& companySigner() {
    static const XmlSigner signer(std::make_shared<const SigningCertificate>(
        SigningCertificate::fromPkcs12File(test_support::sharedTestCertificates().company().pfx,
                                           test_support::sharedTestCertificates().password())));
    return signer;
}

// The event is signed once, and later calls return the same text, so verification and validation
// work on an identical document in each iteration.
const std::string& signedEvent() {
    static const std::string text = companySigner().sign(test_support::sampleExclusionEvent());
    return text;
}

void BM_SignEvent(benchmark::State& state) {
    const XmlSigner& signer = companySigner();
    const std::string event = test_support::sampleExclusionEvent();
    for (auto _ : state) benchmark::DoNotOptimize(signer.sign(event));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SignEvent);

void BM_VerifyEvent(benchmark::State& state) {
    SignatureVerifier verifier;
    for (auto _ : state) benchmark::DoNotOptimize(verifier.verify(signedEvent()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VerifyEvent);

void BM_ValidateEvent(benchmark::State& state) {
    SchemaValidator validator;
    const auto schema =
        test_support::schemaFolder(TVersaoeSocial::veS01_02_00) / "evtExclusao-v_S_01_02_00.xsd";
    for (auto _ : state) benchmark::DoNotOptimize(validator.validate(signedEvent(), schema));
    state.SetItemsProcessed(state.iterations());
    // The validator outlives the iterations. A count of one shows that they shared a single
    // compiled schema; with any other count the time would not stand for validating alone, so the
    // run is reported as an error.
    if (validator.compiledSchemaCount() != 1) state.SkipWithError("schema compiled again");
}
BENCHMARK(BM_ValidateEvent);

}  // namespace

BENCHMARK_MAIN();
