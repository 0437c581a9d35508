! A scalar POINTER referenced as a function or called.
function psc_g(f, a)
  real, pointer :: f
  real :: a, psc_g
  psc_g = f(a)
end
function psc_h(a)
  real, pointer :: p
  real :: a, psc_h
  allocate(p)
  psc_h = p(a) + a
end
subroutine psc_s(f, a)
  real, pointer :: f
  real :: a
  call f(a)
end
program psc
  real :: psc_h
  print *, psc_h(1.0)
end program
