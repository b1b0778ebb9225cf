// A module for runtime_module_test: its table is one number, given for
// interface 7 only.
namespace {

const int kTable = 42;

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* kestrin_test_module(
    int interface_version) {
  return interface_version == 7 ? &kTable : nullptr;
}
