! RESHAPE and SPREAD written directly in output lists: of constant and
! run-time shapes, of numeric, COMPLEX, LOGICAL and CHARACTER arrays, with PAD and
! ORDER, of sections, and in formatted and list-directed output; SPREAD of
! COMPLEX scalars (elements, dummies, computed values, constants).
program reshape_spread_output
  implicit none
  real :: a(4)
  integer :: i(3), k
  character(len=2) :: c(4)
  logical :: l(2)
  complex :: z(2)
  a = (/ 1., 2., 3., 4. /)
  i = (/ 1, 2, 3 /)
  c = (/ 'ab', 'cd', 'ef', 'gh' /)
  l = (/ .true., .false. /)
  z = (/ (1., 2.), (3., -1.) /)
  print *, reshape(a, (/2,2/))
  print '(6i3)', reshape(i, (/2,3/), pad = (/9/))
  print '(4f5.1)', reshape(a, (/2,2/), order = (/2,1/))
  print *, reshape(c, (/2,2/)), ' ', reshape(l, (/1,2/))
  print *, reshape(a(2:4), (/3,1/)), reshape((/ (k*k, k = 1, 4) /), (/2,2/))
  print *, spread(i, 1, 2), spread(c(1:2), 2, 2)
  print *, spread(l, 1, 2), spread(a(4), 1, 3)
  print '(4f5.1)', reshape(z, (/1,2/)), spread(z(2), 1, 1)
  call shaped(2, i)
  call complexes((0.5, 1.5), z, 2)
contains
  subroutine shaped(n, x)
    integer, intent(in) :: n
    integer, intent(in) :: x(:)
    print *, reshape(x, (/n, 1/)), size(x)
    print *, spread(x(1:n), 1, n), spread(x, 2, n)
    print '(4i2)', reshape(x(2:), (/1,n/)), reshape(x, (/n+1/))
  end subroutine shaped
  subroutine complexes(u, w, n)
    integer, intent(in) :: n
    complex, intent(in) :: u, w(2)
    complex(8) :: q(3)
    print '(4f5.1)', spread(u, 1, n), spread(u + w(1), 1, 1)
    print '(6f5.1)', eoshift(w, 1, boundary = u), spread(conjg(w(2)), 1, 1)
    q = spread((1d0, -2d0), 1, 3)
    print '(6f5.1)', q
  end subroutine complexes
end program reshape_spread_output
