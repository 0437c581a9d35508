! (The external procedures come first, where -x- expands them.)
! SEQUENCE types declared again in each unit (no module), external
! procedures with explicit interfaces taking and returning them, a
! structure in COMMON, derived-type DATA, and an external function
! passed as an actual argument.
function combine(a, b) result(c)
  implicit none
  type pair
    sequence
    integer :: k
    real(8) :: v
  end type pair
  type(pair), intent(in) :: a, b
  type(pair) :: c
  type(pair) :: seen
  common /shared/ seen
  c%k = a%k * 10 + b%k
  c%v = a%v + b%v
  seen = c
end function combine

subroutine bump(t, n, by)
  implicit none
  type pair
    sequence
    integer :: k
    real(8) :: v
  end type pair
  integer, intent(in) :: n
  type(pair), intent(inout) :: t(n)
  real(8), intent(in) :: by
  type(pair) :: seen
  common /shared/ seen
  t%v = t%v + by
  t%k = t%k + 100
  seen = t(n)
end subroutine bump

real(8) function fold(t, f)
  implicit none
  type pair
    sequence
    integer :: k
    real(8) :: v
  end type pair
  type(pair), intent(in) :: t(:)
  interface
    real(8) function f(x, y)
      real(8), intent(in) :: x, y
    end function f
  end interface
  integer :: i
  fold = t(1)%v
  do i = 2, size(t)
    fold = f(fold, t(i)%v)
  end do
end function fold

real(8) function add2(x, y)
  implicit none
  real(8), intent(in) :: x, y
  add2 = x + y
end function add2

real(8) function max2(x, y)
  implicit none
  real(8), intent(in) :: x, y
  max2 = max(x, y)
end function max2

program sequence_external_first
  implicit none
  type pair
    sequence
    integer :: k
    real(8) :: v
  end type pair
  type(pair) :: tbl(5), p, q
  type(pair) :: last_seen
  common /shared/ last_seen
  integer :: i
  interface
    function combine(a, b) result(c)
      type pair
        sequence
        integer :: k
        real(8) :: v
      end type pair
      type(pair), intent(in) :: a, b
      type(pair) :: c
    end function combine
    subroutine bump(t, n, by)
      type pair
        sequence
        integer :: k
        real(8) :: v
      end type pair
      integer, intent(in) :: n
      type(pair), intent(inout) :: t(n)
      real(8), intent(in) :: by
    end subroutine bump
    real(8) function fold(t, f)
      type pair
        sequence
        integer :: k
        real(8) :: v
      end type pair
      type(pair), intent(in) :: t(:)
      interface
        real(8) function f(x, y)
          real(8), intent(in) :: x, y
        end function f
      end interface
    end function fold
    real(8) function add2(x, y)
      real(8), intent(in) :: x, y
    end function add2
    real(8) function max2(x, y)
      real(8), intent(in) :: x, y
    end function max2
  end interface
  data p / pair(7, 0.25d0) /

  do i = 1, 5
    tbl(i) = pair(i, 1.5d0 * i - 4d0)
  end do
  q = combine(p, tbl(2))
  write (*, '(a,i4,f9.3)') 'combine', q
  write (*, '(a,i4,f9.3)') 'last seen', last_seen
  call bump(tbl, 5, 0.5d0)
  write (*, '(5(i3,f7.2))') tbl
  call bump(tbl(2:4), 3, -10d0)
  write (*, '(5(i3,f7.2))') tbl
  write (*, '(a,i4,f9.3)') 'last seen', last_seen
  write (*, '(a,f9.3)') 'fold add', fold(tbl, add2)
  write (*, '(a,f9.3)') 'fold max', fold(tbl, max2)
  write (*, '(a,f9.3)') 'fold add odd', fold(tbl(1:5:2), add2)
end program sequence_external_first
