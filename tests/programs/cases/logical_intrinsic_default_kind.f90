! LOGICAL(L) without KIND= is of default kind whatever the kind of L.
program logical_default_kind
  implicit none
  logical(1) :: l1(3)
  logical(2) :: l2
  logical(8) :: l8
  logical :: d(3)
  l1 = (/ .true., .false., .true. /)
  l2 = .false.
  l8 = .true.
  print *, kind(logical(l1)), kind(logical(l2)), kind(logical(l8)), kind(logical(l1, 2))
  call take(logical(l1(1)))
  call take(logical(l2))
  call take(logical(l8))
  d = logical(l1)
  print *, d, size(logical(l1(2:3)))
  call takes(logical(l1))
contains
  subroutine take(l)
    logical, intent(in) :: l
    print *, l
  end subroutine
  subroutine takes(l)
    logical, intent(in) :: l(:)
    print *, l
  end subroutine
end program
