! Functions called through dummy procedures whose interface bodies give
! them array, POINTER and CHARACTER results.
module dummy_function_types
  implicit none
  type pair
    integer :: a, b
  end type
end module
module dummy_function_results_m
  implicit none
contains
  subroutine rk4(f, y, t, h, n)
    interface
      function f(t, y) result(dy)
        real(8), intent(in) :: t, y(:)
        real(8) :: dy(size(y))
      end function
    end interface
    real(8), intent(inout) :: y(:), t
    real(8), intent(in) :: h
    integer, intent(in) :: n
    real(8) :: k1(size(y)), k2(size(y)), k3(size(y)), k4(size(y))
    integer :: i
    do i = 1, n
      k1 = f(t, y)
      k2 = f(t + h/2, y + h/2*k1)
      k3 = f(t + h/2, y + h/2*k2)
      k4 = f(t + h, y + h*k3)
      y = y + h/6 * (k1 + 2*k2 + 2*k3 + k4)
      t = t + h
    end do
  end subroutine
  function osc(t, y) result(dy)
    real(8), intent(in) :: t, y(:)
    real(8) :: dy(size(y))
    dy(1) = y(2)
    dy(2) = -y(1) + 0*t
  end function
  subroutine fixed(g, x)
    interface
      function g(v) result(r)
        real, intent(in) :: v(3)
        real :: r(3)
      end function
    end interface
    real, intent(inout) :: x(3)
    write (*, '(3f9.4)') g(x) * 2
    write (*, '(f9.4)') sum(g(x)), maxval(g(g(x)))
    where (g(x) > 0.1) x = -x
    write (*, '(3f9.4)') x
    call pass_on(g, x)
  end subroutine
  subroutine pass_on(g, x)
    interface
      function g(v) result(r)
        real, intent(in) :: v(3)
        real :: r(3)
      end function
    end interface
    real, intent(in) :: x(3)
    write (*, '(3f9.4)') g(x(3:1:-1))
  end subroutine
  function thirds(v) result(r)
    real, intent(in) :: v(3)
    real :: r(3)
    r = v / 3
  end function
  subroutine show(p, n)
    interface
      function p(k) result(q)
        integer, intent(in) :: k
        integer, pointer :: q(:)
      end function
    end interface
    integer, intent(in) :: n
    integer, pointer :: r(:)
    r => p(n)
    write (*, '(10i4)') r, size(r)
    deallocate(r)
  end subroutine
  function squares(k) result(q)
    integer, intent(in) :: k
    integer, pointer :: q(:)
    integer :: i
    allocate(q(k))
    q = (/ (i*i, i = 1, k) /)
  end function
  subroutine greet(s, c)
    interface
      function s(n) result(c)
        integer, intent(in) :: n
        character(len=n) :: c
      end function
      function c(k) result(w)
        integer, intent(in) :: k
        character(len=4) :: w
      end function
    end interface
    write (*, '(3a)') '[', s(3), ']'
    write (*, '(3a)') '[', s(6) // c(2), ']'
    write (*, '(i3)') len(s(7)), len(c(1))
  end subroutine
  function stars(n) result(c)
    integer, intent(in) :: n
    character(len=n) :: c
    c = repeat('*', n)
  end function
  function code(k) result(w)
    integer, intent(in) :: k
    character(len=4) :: w
    write (w, '(a,i3.3)') 'c', k
  end function
  subroutine pairs(m, n)
    use dummy_function_types
    interface
      function m(n) result(r)
        use dummy_function_types
        integer, intent(in) :: n
        type(pair) :: r(n)
      end function
    end interface
    integer, intent(in) :: n
    type(pair) :: t(n)
    t = m(n)
    write (*, '(8i4)') t
    t(1:n-1) = m(n - 1)
    write (*, "(8i4)") t(1:n-1)
  end subroutine
  function mkpairs(n) result(r)
    use dummy_function_types
    integer, intent(in) :: n
    type(pair) :: r(n)
    integer :: i
    r = (/ (pair(i, 10*i), i = 1, n) /)
  end function
end module
program dummy_function_results
  use dummy_function_results_m
  implicit none
  real(8) :: y(2), t
  real :: x(3) = (/ 0.3, 0.6, 0.9 /)
  y = (/ 1d0, 0d0 /)
  t = 0
  call rk4(osc, y, t, 0.01d0, 314)
  write (*, '(3f12.6)') t, y
  call fixed(thirds, x)
  call show(squares, 4)
  call greet(stars, code)
  call pairs(mkpairs, 4)
end program dummy_function_results
