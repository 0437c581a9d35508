! Derived types of zero size (zero-size array and CHARACTER(len=0)
! components only) and such components beside others: assignment of
! scalars, arrays, elements and sections, constructors, actuals, function
! results, array constructors, MERGE, SEQUENCE types in COMMON, and
! formatted, list-directed, internal, unformatted and namelist transfers;
! default values of such components take no message.
module zero_types
  type e
    integer :: a(0)
  end type
  type m
    integer :: i
    character(len=0) :: c
    real :: r(2:1)
    type(e) :: z
    integer :: j
  end type
  type(e), save :: ge(4)
  type(m), save :: gm
contains
  function mk(i, j) result(v)
    integer, intent(in) :: i, j
    type(m) :: v
    v%i = i
    v%j = j
  end function
  function mke() result(v)
    type(e) :: v
  end function
  subroutine show(v)
    type(m), intent(in) :: v(:)
    print *, v%i, v%j, size(v)
  end subroutine
end module

program derived_zero_size_components
  use zero_types
  type t
    real :: a(0)
  end type
  type sq
    sequence
    integer :: k
    real :: a(0)
    character(len=0) :: c
    integer :: l
  end type
  type c0
    character(len=0) :: s
  end type
  type di
    integer :: j = 2
    integer :: a(0) = 1
    character(len=0) :: c(2) = 'x'
  end type
  type w
    type(c0) :: k(3)
    integer :: n
  end type
  type(t) :: x, y, xs(3), ys(3)
  type(sq) :: s1, s2
  common /blk/ s1
  type(m) :: arr(3)
  type(e) :: le, les(2)
  type(c0) :: ca(4), cb
  type(w) :: wx, wy(2)
  character(len=40) :: line
  type(di) :: dx, dy(2)
  integer :: i
  namelist /nl/ wx
  x = y
  xs = ys
  xs(2) = x
  x = t(y%a)
  call s(x, xs)
  arr = mk(0, 0)
  arr(2) = mk(7, 8)
  gm = arr(2)
  le = mke()
  les = ge(2:3)
  ge = le
  call show(arr)
  call show((/ gm, mk(1, 2) /))
  call show(merge(arr(1:2), arr(2:3), (/ .true., .false. /)))
  s1%k = 3
  s1%l = 4
  s2 = s1
  print *, s2%k, s2%l
  print *, gm
  print *, le, les
  write (line, '(I4,A,I4)') gm
  print '(A)', trim(line)
  gm%j = 0
  read (line, '(I4,A,I4)') gm
  print *, gm%i, gm%j
  write (line, *) s2
  print '(A)', trim(adjustl(line))
  print *, size(ge), size(ge(1)%a), len(gm%c), size(gm%r), size(x%a)
  call cm
  cb = c0('abc')
  ca = cb
  ca(2:3) = (/ c0(''), cb /)
  wx%n = 5
  wx%k = cb
  wy = wx
  wy(2)%n = 6
  print *, len(ca(1)%s), size(ca), wy%n
  print '("[",3A,"]",I3)', wx
  open (unit=10, status='scratch', form='unformatted')
  write (10) wx, ca
  rewind (10)
  wy(1)%n = 0
  read (10) wy(1), ca
  close (10)
  print *, wy(1)%n
  write (*, nml=nl)
  print *, (len(wy(i)%k(1)%s), i = 1, 2)
  print *, merge(wy(1), wy(2), .false.)
  print *, dx%j, dy%j, size(dx%a), len(dy(2)%c), size(dy(1)%c)
contains
  subroutine s(a, b)
    type(t) :: a, b(:)
    a = b(1)
    print *, size(b), size(a%a)
  end subroutine
end program

subroutine cm
  type sq
    sequence
    integer :: k
    real :: a(0)
    character(len=0) :: c
    integer :: l
  end type
  type(sq) :: s
  common /blk/ s
  print *, s%k, s%l
end subroutine
