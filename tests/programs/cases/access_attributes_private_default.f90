! PUBLIC on TYPE and type declaration statements in a module whose
! default is PRIVATE; the entities without it stay hidden, so the main
! program may declare its own of the same names. Generic names made public
! by PUBLIC statements before and after their blocks are usable too.
module shapes
  implicit none
  private
  integer, parameter, public :: wp = kind(1.0d0)
  real(wp), public :: scale = 2.0_wp
  integer, public, dimension(3) :: counts = (/ 1, 2, 3 /)
  integer :: secret = 7
  type, public :: box
    real(wp) :: w, h
  end type box
  type :: hidden
    integer :: k
  end type hidden
  public :: area, bigger
  interface bigger
    module procedure bigger_i, bigger_r
  end interface
  interface smaller
    module procedure smaller_i
  end interface
  interface larger
    module procedure bigger_i
  end interface
  public :: larger, bigger_i, bigger_r
contains
  integer function bigger_i(k)
    integer, intent(in) :: k
    bigger_i = k + smaller(k)
  end function bigger_i
  real(wp) function bigger_r(x)
    real(wp), intent(in) :: x
    bigger_r = 2.0_wp * x
  end function bigger_r
  integer function smaller_i(k)
    integer, intent(in) :: k
    smaller_i = k - 1
  end function smaller_i
  real(wp) function area(b)
    type(box), intent(in) :: b
    type(hidden) :: t
    t%k = secret
    area = b%w * b%h * scale + real(t%k - secret, wp)
  end function area
end module shapes

program private_default_access
  use shapes
  implicit none
  integer :: secret, smaller
  type :: hidden
    character(len=4) :: tag
  end type hidden
  type(hidden) :: h
  type(box) :: b
  real(wp) :: a
  secret = 11
  h%tag = 'mine'
  b = box(1.5_wp, 4.0_wp)
  a = area(b)
  write (*, '(f6.2,1x,i2,1x,3i2,1x,i3,1x,a)') a, wp, counts, secret, h%tag
  smaller = 4
  write (*, '(i4,f6.2,2i4)') bigger(10), bigger(1.5_wp), larger(3), smaller
end program private_default_access
