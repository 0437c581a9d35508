! ALLOCATE with STAT= of an allocatable array that is allocated already:
! the statement fails, and the array keeps its bounds and its values.
module keep_shape_store
  implicit none
  integer, allocatable :: kept(:)
end module

program allocate_allocated_keeps_shape
  use keep_shape_store
  implicit none
  type holder
     real, allocatable :: v(:)
  end type
  real, allocatable :: t(:), u(:,:), fresh(:)
  type(holder) :: h
  integer :: ist
  allocate(t(3), u(2,2), kept(-1:1), h%v(2))
  t = (/ 1.0, 2.0, 3.0 /)
  u = 5.0
  kept = (/ 7, 8, 9 /)
  h%v = (/ 4.0, 6.0 /)
  allocate(t(0:9), stat=ist)
  write(*,'(L2,3I4,3F5.1)') ist /= 0, lbound(t), ubound(t), size(t), t
  allocate(u(4,5), stat=ist)
  write(*,'(L2,2I4,F6.1)') ist /= 0, shape(u), sum(u)
  allocate(kept(10), stat=ist)
  write(*,'(L2,3I4,3I3)') ist /= 0, lbound(kept), ubound(kept), size(kept), kept
  allocate(h%v(8), stat=ist)
  write(*,'(L2,I4,2F5.1)') ist /= 0, size(h%v), h%v
  allocate(fresh(4), t(6), stat=ist)
  write(*,'(L2,L2,2I4)') ist /= 0, allocated(fresh), size(fresh), size(t)
  deallocate(t, u, kept, h%v, fresh)
  allocate(t(0:4), stat=ist)
  write(*,'(I2,3I4)') ist, lbound(t), ubound(t), size(t)
end program
