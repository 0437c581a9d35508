! Counted loops over x87 values whose EXIT leaves with values on the stack
module fra_exit_mod
  implicit none
contains
  function root8(a) result(x)
    double precision, intent(in) :: a
    double precision :: x, xo
    integer :: it
    x = a
    do it = 1, 100
      xo = x
      x = 0.5d0 * (x + a / x)
      if (abs(x - xo) <= 1.0d-15 * abs(x)) exit
    end do
  end function
  function halves(lim) result(t)
    real, intent(in) :: lim
    real :: s, t
    integer :: j
    s = 1.0
    t = 0.0
    do j = 1, 40
      t = t + s
      s = s * 0.5
      if (s - lim < 0.0) exit
    end do
  end function
end module

program fra_loop_exit_edges
  use fra_exit_mod
  implicit none
  write (*, '(f20.15)') root8(10.0d0), root8(2.0d0)
  write (*, '(f12.7)') halves(1.0e-3), halves(0.3)
end program
