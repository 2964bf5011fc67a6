#include "visualaf/lectura.h"

#include <climits>
#include <map>
#include <set>
#include <vector>

#include "plataforma/archivo.h"
#include "visualaf/visualaf.h"

namespace {

// The lines of the text with a cursor; past the end every line is empty.
class CLectorLineas {
 public:
  explicit CLectorLineas(CStringList* lineas)
      : lineas_(lineas), pos_(lineas->GetHeadPosition()) {}
  bool Fin() const { return pos_ == nullptr; }
  POSITION Posicion() const { return pos_; }
  CString Crudo() { return pos_ ? lineas_->GetNext(pos_) : CString(); }
  CString Mirar() const { return pos_ ? lineas_->GetAt(pos_) : CString(); }
  void Saltar() { Crudo(); }
  CString Valor() { return ValorDe(Crudo()); }
  int Numero() { return NumeroDe(Valor()); }
  int Bandera() { return Valor() == "Si" ? 1 : 0; }

  static CString ValorDe(const CString& linea) {
    int dos = linea.Find(':');
    CString v = dos < 0 ? linea : linea.Mid(dos + 1);
    return v.Trim();
  }
  static CString EtiquetaDe(const CString& linea) {
    int dos = linea.Find(':');
    CString e = dos < 0 ? CString() : linea.Left(dos);
    return e.Trim();
  }
  // Leading blanks, an optional sign, the digits up to the first non-digit;
  // 0 without digits. Values beyond the int range are clamped.
  static int NumeroDe(const CString& texto, int* usados = nullptr) {
    const std::string& s = texto.Std();
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
    bool negativo = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativo = s[i++] == '-';
    long long v = 0;
    size_t inicio = i;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
      if (v <= INT_MAX) v = v * 10 + (s[i] - '0');
    if (usados) *usados = i > inicio ? static_cast<int>(i) : -1;
    if (negativo) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
  }

 private:
  CStringList* lineas_;
  POSITION pos_;
};

// Coordinates beyond this are refused: drawing adds radii and offsets to
// them in int, and no layout reaches that far.
const int kLimiteCoordenada = 100000000;

// "(x, y)" after the line's label; false when it is not a point, or one too
// far out to draw.
bool LeerPunto(const CString& linea, CPoint* p) {
  CString v = CLectorLineas::ValorDe(linea);
  if (v.GetLength() < 2 || v[0] != '(') return false;
  int usados;
  int x = CLectorLineas::NumeroDe(v.Mid(1), &usados);
  if (usados < 0) return false;
  CString resto = v.Mid(1 + usados).TrimLeft();
  if (resto.IsEmpty() || resto[0] != ',') return false;
  int y = CLectorLineas::NumeroDe(resto.Mid(1), &usados);
  if (usados < 0 || resto.Mid(1 + usados).Trim() != ")") return false;
  if (x < -kLimiteCoordenada || x > kLimiteCoordenada ||
      y < -kLimiteCoordenada || y > kLimiteCoordenada)
    return false;
  *p = CPoint(x, y);
  return true;
}

const char kPosicion[] = "Posici\xF3n";

// The reading of both entry points; *visuales (when given) receives the
// positions of the visual lines of the transition records.
CVisualAF* Leer(CStringList* lineas, int* dispuesto,
                std::vector<POSITION>* visuales) {
  CLectorLineas r(lineas);
  if (r.Valor() != "Finito") return nullptr;
  int estados = r.Numero();
  int transiciones = r.Numero();
  r.Saltar();  // translator flag: translations are dropped
  int simbolos = r.Numero();
  r.Saltar();  // size of the translation alphabet
  bool completo = true;

  CVisualAF* a = new CVisualAF();
  std::map<int, CString> nombres;  // state id in the file -> name
  std::set<CString> usados;
  std::map<int, int> libre;  // state id -> the next "q<id>_n" to try
  r.Saltar();  // states heading
  for (int k = 0; k < estados && !r.Fin(); ++k) {
    int id = r.Numero();
    CString nombre = r.Valor();
    int inicial = r.Bandera();
    int final = r.Bandera();
    r.Saltar();  // visual heading
    CPoint posicion;
    bool conPosicion = LeerPunto(r.Crudo(), &posicion);
    completo = completo && conPosicion;
    // Free names for one id are tried in order, each at most once over the
    // whole file: many states of one id cost no more than as many names.
    for (int& n = libre[id]; nombre.IsEmpty() || usados.count(nombre); ++n) {
      nombre.Format("q%d", id);
      if (n) nombre.AppendFormat("_%d", n);
    }
    usados.insert(nombre);
    nombres.emplace(id, nombre);
    a->AddEstado(nombre, inicial, final);
    if (conPosicion) {
      CVisualEstado* e = a->GetEstado(nombre);
      e->posicion = posicion;
      e->ubicado = 1;
    }
  }

  r.Saltar();  // transitions heading
  for (int k = 0; k < transiciones && !r.Fin(); ++k) {
    r.Saltar();  // transition number
    auto origen = nombres.find(r.Numero());
    auto destino = nombres.find(r.Numero());
    CStringList etiquetas;
    for (int c = r.Numero(); c > 0 && !r.Fin(); --c) {
      CString e = r.Valor();
      if (!e.IsEmpty() && e != "\x80") etiquetas.AddTail(e);
    }
    for (int m = r.Numero(); m > 0 && !r.Fin(); --m) r.Saltar();
    // The visual lines that Grabar writes after the translation count.
    bool visual = CLectorLineas::EtiquetaDe(r.Mirar()) == kPosicion;
    CPoint descriptor, conOrigen, conDestino, bOrigen, bDestino;
    int directa = 1;
    if (visual) {
      auto Linea = [&]() {
        if (visuales && !r.Fin()) visuales->push_back(r.Posicion());
        return r.Crudo();
      };
      visual = LeerPunto(Linea(), &descriptor);
      Linea();  // visual heading
      visual = LeerPunto(Linea(), &conOrigen) && visual;
      visual = LeerPunto(Linea(), &conDestino) && visual;
      directa = CLectorLineas::ValorDe(Linea()) == "Si";
      if (!directa) {
        visual = LeerPunto(Linea(), &bOrigen) && visual;
        visual = LeerPunto(Linea(), &bDestino) && visual;
      }
    }
    completo = completo && visual;
    if (origen == nombres.end() || destino == nombres.end()) continue;
    if (etiquetas.IsEmpty()) etiquetas.AddTail("");
    for (const CString& e : etiquetas)
      a->AddTransicion(origen->second, destino->second, e);
    CVisualTransicion* t = a->GetTransicion(origen->second, destino->second);
    if (visual && t) {
      t->posicionDescriptor = descriptor;
      t->conectorOrigen = conOrigen;
      t->conectorDestino = conDestino;
      t->esDirecta = directa;
      t->bezierOrigen = bOrigen;
      t->bezierDestino = bDestino;
    }
  }

  r.Saltar();  // alphabet heading
  for (int k = 0; k < simbolos && !r.Fin(); ++k) a->AddCadena(r.Crudo());
  if (dispuesto) *dispuesto = completo ? 1 : 0;
  return a;
}

}  // namespace

CVisualAF* LeerAutomataFinito(CStringList* lineas, int* dispuesto) {
  return Leer(lineas, dispuesto, nullptr);
}

void LeerLineas(CString ruta, CStringList* lineas) {
  CFile archivo(ruta, CFile::modeRead);
  CArchive ar(&archivo, CArchive::load);
  CString linea;
  while (ar.ReadString(linea)) lineas->AddTail(linea);
  ar.Close();
}

CVisualAF* LeerAutomataFinito(CString ruta, int* dispuesto) {
  CStringList lineas;
  LeerLineas(ruta, &lineas);
  return LeerAutomataFinito(&lineas, dispuesto);
}

int QuitarLineasVisuales(CStringList* lineas) {
  std::vector<POSITION> visuales;
  delete Leer(lineas, nullptr, &visuales);
  for (POSITION p : visuales) lineas->RemoveAt(p);
  return static_cast<int>(visuales.size());
}
