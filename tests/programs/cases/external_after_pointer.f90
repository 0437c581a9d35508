! A POINTER dummy cannot be made EXTERNAL (1773), nor an EXTERNAL one
! POINTER (1766), whether POINTER is an attribute or a statement.
function g1(f, a)
  real, pointer :: f
  external f
  real :: g1, a
  g1 = f(a)
end function
function g2(f, a)
  external f
  real, pointer :: f
  real :: g2, a
  g2 = f(a)
end function
function g3(f, a)
  real :: f, g3, a
  pointer f
  external f
  g3 = a
end function
