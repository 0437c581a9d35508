! Store checks (-Hu) of READ items: reads into an allocated array, an
! associated pointer and a present dummy are silent; a read into an
! element of an unallocated ALLOCATABLE array gives 324 before the
! transfer, and the program ends there.
program checks_undefined_read_store
  implicit none
  real, allocatable :: a(:), b(:)
  real, pointer :: p
  real, target :: t
  integer :: i
  allocate (a(2))
  read *, a(1), a(2)
  p => t
  read *, p
  call get(t)
  print *, a, t
  i = 2
  read *, b(i)
  print *, 'not reached'
contains
  subroutine get(x)
    real, optional :: x
    read *, x
  end subroutine get
end program checks_undefined_read_store
