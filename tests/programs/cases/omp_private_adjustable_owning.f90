! A PRIVATE copy of an adjustable dummy array of a type with ALLOCATABLE
! components: each thread's copy releases just its own elements'
! components at the region's end, whatever its stack held before.
module omp_private_adjustable_types
  type bag
    integer, allocatable :: v(:)
  end type
contains
  subroutine dirty(k)
    integer, intent(in) :: k
    integer :: junk(2048), i
    do i = 1, size(junk)
      junk(i) = 4096 + i * k
    end do
    if (sum(junk) == 0) print *, 'never'
  end subroutine
  subroutine work(n, d, ok)
    integer, intent(in) :: n
    type(bag), intent(inout) :: d(n)
    logical, intent(out) :: ok
    ok = .true.
!$omp parallel private(d) reduction(.and.:ok)
    if (allocated(d(1)%v)) deallocate(d(1)%v)
    allocate(d(1)%v(3))
    d(1)%v = 4
    ok = ok .and. sum(d(1)%v) == 12
!$omp end parallel
    ok = ok .and. allocated(d(2)%v) .and. .not. allocated(d(1)%v)
  end subroutine
end module

program omp_private_adjustable_owning
  use omp_private_adjustable_types
  type(bag) :: d(3)
  logical :: ok
  integer :: k
  allocate(d(2)%v(5))
  do k = 1, 3
    call dirty(k)
    call work(3, d, ok)
    print *, ok, size(d(2)%v)
  end do
end program
