! Named constants of derived type with components that are arrays of
! derived type, and named-constant arrays of derived type, in a module
! file of their own.
module mc_shapes
  implicit none
  type pair
    integer :: a, b
  end type
  type holder
    type(pair) :: p(2)
  end type
  type pt
    real :: x
    character(len=4) :: tag
  end type
  type seg
    type(pt) :: ends(2)
    logical :: open(2)
    complex :: z
  end type
  type net
    integer :: id
    type(seg) :: s(2)
    character(len=4) :: codes(3)
  end type
  integer, private :: i
  type(holder), parameter :: h = holder((/ pair(1, 2), pair(0, 0) /))
  type(pair), parameter :: t(3) = (/ pair(1, 2), pair(3, 4), pair(5, 6) /)
  type(pair), parameter :: sq(3) = (/ (pair(i, i * i), i = 1, 3) /)
  type(pair), parameter :: rev(3) = sq(3:1:-1)
  type(holder), parameter :: hs(2) = (/ holder(sq(1:2)), holder(pair(7, 8)) /)
  type(pair), parameter :: none(0) = pair(0, 0)
  type(pt), parameter :: corners(2, 2) = reshape((/ pt(1.0, 'a'), pt(2.0, 'bb'), pt(3.5, 'ccc'), pt(4.0, 'dddd') /), &
                                                 (/ 2, 2 /))
  type(pt), parameter :: row(-1:1) = pt(6.25, 'zz')
  type(seg), parameter :: base = seg((/ pt(0.5, 'p'), pt(1.5, 'q') /), (/ .true., .false. /), (2.0, -1.0))
  type(seg), parameter :: segs(2) = (/ base, seg((/ pt(9.0, 'r'), pt(8.0, 's') /), (/ .false., .true. /), (0.0, 3.0)) /)
  type(net), parameter :: web = net(7, segs, (/ 'ab  ', 'cd  ', 'ef  ' /))
end module
