module quad_rules
  implicit none
  integer, parameter :: dp = kind(1d0)
  type rule_result
    real(dp) :: value
    integer :: evaluations
    character(len=12) :: rule
  end type rule_result
contains
  function simpson(f, a, b, n) result(r)
    interface
      function f(x)
        real(kind(1d0)) :: f
        real(kind(1d0)), intent(in) :: x
      end function f
    end interface
    real(dp), intent(in) :: a, b
    integer, intent(in) :: n
    type(rule_result) :: r
    integer :: i, m
    real(dp) :: h, s
    m = 2 * ((n + 1) / 2)
    h = (b - a) / m
    s = f(a) + f(b)
    do i = 1, m - 1
      s = s + merge(4.0_dp, 2.0_dp, mod(i, 2) == 1) * f(a + i * h)
    end do
    r = rule_result(s * h / 3, m + 1, 'simpson')
  end function simpson
  function gauss3(f, a, b, panels) result(r)
    interface
      function f(x)
        real(kind(1d0)) :: f
        real(kind(1d0)), intent(in) :: x
      end function f
    end interface
    real(dp), intent(in) :: a, b
    integer, intent(in), optional :: panels
    type(rule_result) :: r
    real(dp), parameter :: node(3) = (/ -0.7745966692414834_dp, 0.0_dp, 0.7745966692414834_dp /)
    real(dp), parameter :: wt(3) = (/ 5.0_dp / 9, 8.0_dp / 9, 5.0_dp / 9 /)
    integer :: p, k, np
    real(dp) :: h, c, s
    np = 4
    if (present(panels)) np = panels
    h = (b - a) / np
    s = 0
    do p = 1, np
      c = a + (p - 0.5_dp) * h
      do k = 1, 3
        s = s + wt(k) * f(c + 0.5_dp * h * node(k))
      end do
    end do
    r = rule_result(0.5_dp * h * s, 3 * np, 'gauss3')
  end function gauss3
  function single(f, a, b) result(v)
    interface
      function f(x)
        real :: f
        real, intent(in) :: x
      end function f
    end interface
    real, intent(in) :: a, b
    real :: v
    v = (b - a) * f(0.5 * (a + b))
  end function single
end module quad_rules
