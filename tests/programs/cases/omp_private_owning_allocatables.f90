! A PRIVATE ALLOCATABLE array of a type with ALLOCATABLE components: each
! thread's copy starts unallocated and what it holds at the region's END
! (and a DO's) goes with what its elements own: met again and again, the
! storage does not run out.
program omp_private_owning_allocatables
  type box
    integer, allocatable :: v(:)
  end type
  type(box), allocatable :: bx(:)
  integer :: it, bad, i
  bad = 0
  do it = 1, 300
!$omp parallel private(bx) reduction(+:bad)
    if (allocated(bx)) bad = bad + 1
    allocate(bx(2)); allocate(bx(1)%v(1000000)); bx(1)%v(it) = it
    if (bx(1)%v(it) /= it) bad = bad + 1
!$omp do private(bx)
    do i = 1, 4
      if (allocated(bx)) bad = bad + 10
      allocate(bx(1)); allocate(bx(1)%v(1000000)); bx(1)%v(i) = i
    end do
!$omp end parallel
  end do
  print '(a,i5)', 'bad', bad
end program
