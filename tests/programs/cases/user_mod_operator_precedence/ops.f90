module um_ops
  implicit none
  private
  public :: operator(.plus.), operator(.twice.), operator(*), operator(//)
  public :: operator(.between.), counter, reset_counter
  integer, save :: counter = 0
  interface operator(.plus.)
     module procedure plus_ii, plus_rr
  end interface
  interface operator(.twice.)
     module procedure twice_i, twice_a
  end interface
  interface operator(*)
     module procedure rep
  end interface
  interface operator(//)
     module procedure cat_ii, cat_ci
  end interface
  interface operator(.between.)
     module procedure between
  end interface
contains
  subroutine reset_counter()
    counter = 0
  end subroutine reset_counter
  integer function plus_ii(a, b)
    integer, intent(in) :: a, b
    counter = counter + 1
    plus_ii = a + b
  end function plus_ii
  real function plus_rr(a, b)
    real, intent(in) :: a, b
    counter = counter + 1
    plus_rr = a + b
  end function plus_rr
  integer function twice_i(a)
    integer, intent(in) :: a
    twice_i = 2*a
  end function twice_i
  function twice_a(a) result(r)
    integer, intent(in) :: a(:)
    integer :: r(size(a))
    r = 2*a
  end function twice_a
  function rep(s, n) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: n
    character(len=len(s)*max(n,0)) :: r
    r = repeat(s, max(n, 0))
  end function rep
  function cat_ii(a, b) result(r)
    integer, intent(in) :: a, b
    integer :: r
    character(len=24) :: t
    write (t, '(i0,i0)') a, b
    read (t, *) r
  end function cat_ii
  function cat_ci(s, k) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: k
    character(len=len(s)+11) :: r
    write (r, '(a,i0)') s, k
  end function cat_ci
  logical function between(x, lim)
    real, intent(in) :: x, lim(2)
    between = x >= lim(1) .and. x <= lim(2)
  end function between
end module um_ops
