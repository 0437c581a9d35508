program machine_eps
  implicit none
  real :: eps, t
  double precision :: deps, dt
  integer :: n
  eps = 1.0
  n = 0
  do
    t = 1.0 + eps/2.0
    if (t == 1.0) exit
    eps = eps/2.0
    n = n + 1
  end do
  write (*, '(a, i4, es14.6, l2)') 'real4:', n, eps, eps == epsilon(eps)
  deps = 1.0d0
  n = 0
  do
    dt = 1.0d0 + deps/2.0d0
    if (dt == 1.0d0) exit
    deps = deps/2.0d0
    n = n + 1
  end do
  write (*, '(a, i4, es14.6, l2)') 'real8:', n, deps, deps == epsilon(deps)
end program machine_eps
