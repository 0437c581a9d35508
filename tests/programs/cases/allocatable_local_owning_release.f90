! A local ALLOCATABLE array of a type with ALLOCATABLE components is
! released at each return with what its elements own: called again and
! again, the storage does not run out.
module local_owning_release_m
  type box
    integer, allocatable :: v(:)
  end type
contains
  subroutine fill(it, bad)
    integer :: it, bad
    type(box), allocatable :: bx(:)
    allocate(bx(3))
    allocate(bx(2)%v(1000000))
    bx(2)%v(it) = it
    if (bx(2)%v(it) /= it .or. allocated(bx(1)%v)) bad = bad + 1
  end subroutine
end module
program local_owning_release
  use local_owning_release_m
  integer :: it, bad
  bad = 0
  do it = 1, 1200
    call fill(it, bad)
  end do
  print '(a,i5)', 'bad', bad
end program
