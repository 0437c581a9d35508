recursive function f(s) result(v)   ! blanks, then a comment
  integer :: s, v, w
  v = s
  return
entry e(s) result (w)  ; w = s
end function f
