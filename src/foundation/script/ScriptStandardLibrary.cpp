// Registers the standard routines and classes scripts expect.
#include "foundation/script/ScriptStandardLibrary.h"

#include "foundation/script/ScriptBinding.h"
#include "foundation/script/ScriptMachine.h"
#include "foundation/text/TextEncoding.h"

namespace almanest::script {
namespace {

// Base classes that scripts name in declarations but never create.
struct PersistentTag : ScriptObject {};
struct ComponentTag : ScriptObject {};

void AddSystemRoutines(ScriptLibrary& library)
{
    library.AddClass("TPersistent", "TObject", std::type_index(typeid(PersistentTag)));
    library.AddClass("TComponent", "TPersistent", std::type_index(typeid(ComponentTag)));
    // Scripts hold their text in GBK while the log takes UTF-8, hence the conversion on the way
    // out.
    BindRoutine(library, "procedure ShowMessage(const Msg: Variant)",
                [](ScriptRun& run, const Value& message) { run.Log(Gb18030ToUtf8(message.ToString())); });
    BindRoutine(library, "procedure RaiseException(const Msg: string)",
                [](const std::string& message) { throw ScriptException(message); });
    // Gives an empty string when no exception is being handled.
    BindRoutine(library, "function ExceptionMessage: string", [](ScriptRun& run) {
        const ScriptException* handled = run.State().HandledException();
        return handled ? std::string(handled->what()) : std::string();
    });
    // A number or string gives False instead of an error.
    BindRoutine(library, "function Assigned(const P: Variant): Boolean",
                [](const Value& value) { return value.IsObject() && !value.IsNil(); });
    BindRoutine(library, "procedure FreeAndNil(var Obj: Variant)", [](Value& object) {
        // The handle lets go of its object before the variable is overwritten, because afterwards
        // this variable no longer leads to the handle.
        if (object.IsObject() && !object.IsNil()) {
            object.ToObject()->object.reset();
        }
        // Done for every argument, so a variable that held a number also ends up nil.
        object = Value::Nil();
    });
}

} // namespace

void AddStandardLibrary(ScriptLibrary& library, std::shared_ptr<const ScriptFileAccess> files)
{
    // Comes first because it registers TPersistent, which AddStringListClasses names as the parent
    // of TStrings.
    AddSystemRoutines(library);
    AddStringRoutines(library);
    AddConversionRoutines(library);
    AddDateTimeRoutines(library);
    AddMathRoutines(library);
    AddFormatRoutines(library);
    // The only group that needs the file access, so the pointer is moved into it.
    AddStringListClasses(library, std::move(files));
}

} // namespace almanest::script
