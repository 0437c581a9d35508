! A module using the base module: generic procedures, recursion, SAVE.
module shapes
  use vec_base, only: vec3, operator(+), operator(-), operator(*), &
                      operator(.dot.), norm, zero_vec
  implicit none
  private
  public :: centroid, path_length, describe, fib, ackermann, tick, stats_t, &
            operator(.cross.), operator(==)
  type stats_t
    integer :: n = 0
    real(8) :: total = 0d0
  end type stats_t
  interface centroid
    module procedure centroid_vec, centroid_real
  end interface
  interface describe
    module procedure describe_int, describe_real, describe_vec
  end interface
  interface operator(.cross.)
    module procedure cross
  end interface
  interface operator(==)
    module procedure veq
  end interface
contains
  function centroid_vec(p) result(c)
    type(vec3), intent(in) :: p(:)
    type(vec3) :: c
    integer :: i
    c = zero_vec
    do i = 1, size(p)
      c = c + p(i)
    end do
    c = c * (1d0 / size(p))
  end function centroid_vec
  function centroid_real(p) result(c)
    real(8), intent(in) :: p(:)
    real(8) :: c
    c = sum(p) / size(p)
  end function centroid_real
  pure function path_length(p) result(s)
    type(vec3), intent(in) :: p(:)
    real(8) :: s
    integer :: i
    s = 0d0
    do i = 2, size(p)
      s = s + norm(p(i) - p(i-1))
    end do
  end function path_length
  function cross(a, b) result(c)
    type(vec3), intent(in) :: a, b
    type(vec3) :: c
    c%x = a%y * b%z - a%z * b%y
    c%y = a%z * b%x - a%x * b%z
    c%z = a%x * b%y - a%y * b%x
  end function cross
  logical function veq(a, b)
    type(vec3), intent(in) :: a, b
    veq = norm(a - b) < 1d-12
  end function veq
  function describe_int(i) result(s)
    integer, intent(in) :: i
    character(len=20) :: s
    write (s, '(a,i0)') 'int ', i
  end function describe_int
  function describe_real(r) result(s)
    real(8), intent(in) :: r
    character(len=20) :: s
    write (s, '(a,f0.3)') 'real ', r
  end function describe_real
  function describe_vec(v) result(s)
    type(vec3), intent(in) :: v
    character(len=20) :: s
    write (s, '(a,3f5.1)') 'vec', v%x, v%y, v%z
  end function describe_vec
  recursive function fib(n) result(f)
    integer, intent(in) :: n
    integer :: f
    if (n < 2) then
      f = n
    else
      f = fib(n - 1) + fib(n - 2)
    end if
  end function fib
  recursive integer function ackermann(m, n) result(a)
    integer, intent(in) :: m, n
    if (m == 0) then
      a = n + 1
    else if (n == 0) then
      a = ackermann(m - 1, 1)
    else
      a = ackermann(m - 1, ackermann(m, n - 1))
    end if
  end function ackermann
  subroutine tick(st, v)
    type(stats_t), intent(inout) :: st
    real(8), intent(in) :: v
    integer, save :: calls = 0
    real(8), save :: hi = -1d300
    calls = calls + 1
    hi = max(hi, v)
    st%n = st%n + 1
    st%total = st%total + v
    if (mod(calls, 4) == 0) write (*, '(a,i3,f8.2)') ' tick', calls, hi
  end subroutine tick
end module shapes
