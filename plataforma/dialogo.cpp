// The file chooser the host installs. This file's external interface is
// plataforma/dialogo.h.
#include "plataforma/dialogo.h"

namespace {

// The host's chooser; the one piece of state the dialog keeps.
SelectorArchivo& Selector() {
  static SelectorArchivo selector;
  return selector;
}

}  // namespace

SelectorArchivo SetSelectorArchivo(SelectorArchivo selector) {
  SelectorArchivo previo = std::move(Selector());
  Selector() = std::move(selector);
  return previo;
}

std::optional<CString> ElegirArchivo(const CString& filtro) {
  if (!Selector()) return std::nullopt;
  std::optional<CString> ruta = Selector()(filtro);
  if (ruta && ruta->IsEmpty()) return std::nullopt;
  return ruta;
}

std::vector<std::pair<CString, CString>> TiposDeFiltro(const CString& filtro) {
  std::vector<std::pair<CString, CString>> tipos;
  std::vector<CString> campos;
  int inicio = 0;
  for (int i = 0; i < filtro.GetLength(); ++i) {
    if (filtro[i] != '\0') continue;
    if (i == inicio) break;  // the empty field that ends the list
    campos.push_back(filtro.Mid(inicio, i - inicio));
    inicio = i + 1;
  }
  for (size_t i = 0; i + 1 < campos.size(); i += 2)
    tipos.emplace_back(campos[i], campos[i + 1]);
  return tipos;
}
