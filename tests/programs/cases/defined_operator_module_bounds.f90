! Operators whose specifics' result bounds and lengths name the module's
! own variables: the USE takes them and the caller reads the variables.
module sized_ops
  implicit none
  integer, save :: n = 3
  integer, save :: dims(2) = (/ 2, 4 /)
  interface operator(.rep.)
    module procedure rep
  end interface
  interface operator(.grid.)
    module procedure grid
  end interface
  interface operator(.stars.)
    module procedure stars
  end interface
contains
  function rep(x) result(r)
    real, intent(in) :: x
    real :: r(n)
    r = x
  end function rep
  function grid(k) result(g)
    integer, intent(in) :: k
    integer :: g(dims(1), dims(2))
    integer :: i, j
    forall (i = 1:dims(1), j = 1:dims(2)) g(i, j) = k * (10 * i + j)
  end function grid
  function stars(s) result(r)
    character(len=*), intent(in) :: s
    character(len=n + len(s)) :: r
    r = repeat('*', n) // s
  end function stars
end module sized_ops

program operator_module_bounds
  use sized_ops
  implicit none
  print '(5f5.1)', .rep. 2.5
  n = 5
  print '(5f5.1)', .rep. 1.0
  print '(i0)', size(.rep. 0.0)
  print '(4i4)', .grid. 1
  dims = (/ 3, 1 /)
  print '(4i4)', .grid. 2
  print '(a, "|")', .stars. 'ab'
  n = 1
  print '(a, "|", i0)', .stars. 'xyz', len(.stars. 'xyz')
end program operator_module_bounds
