! PUBLIC on TYPE and type declaration statements in a module whose
! default is PRIVATE; the entities without it stay hidden, so the main
! program may declare its own of the same names.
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
  public :: area
contains
  real(wp) function area(b)
    type(box), intent(in) :: b
    type(hidden) :: t
    t%k = secret
    area = b%w * b%h * scale + real(t%k - secret, wp)
  end function area
end module shapes

program access_attributes_private_default
  use shapes
  implicit none
  integer :: secret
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
end program access_attributes_private_default
