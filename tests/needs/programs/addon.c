// A Node.js native add-on: it imports the functions it calls from
// node.exe, which the program that loads it provides.
typedef struct napi_env__* napi_env;
typedef struct napi_value__* napi_value;

int __cdecl napi_create_int32(napi_env env, int value, napi_value* result);

__declspec(dllexport) napi_value napi_register_module_v1(napi_env env, napi_value exports) {
  napi_value answer;
  napi_create_int32(env, 42, &answer);
  return exports;
}
