! Under -Hx a recursive function's POINTER result keeps its association
! when the function returns (it read as disassociated before).
module recursive_results
  type node
    integer :: v = -1
    type(node), pointer :: nx => null()
  end type
contains
  recursive function copy(h) result(r)
    type(node), pointer :: h, r
    if (.not. associated(h)) then
      nullify(r)
    else
      allocate(r)
      r%v = h%v * 10
      r%nx => copy(h%nx)
    end if
  end function
  recursive function ramp(n) result(r)
    integer, intent(in) :: n
    integer, pointer :: r(:)
    integer, pointer :: t(:)
    if (n == 1) then
      allocate(r(1)); r = 1
    else
      t => ramp(n - 1)
      allocate(r(n)); r(1:n-1) = t; r(n) = n
      deallocate(t)
    end if
  end function
end module
program checks_recursive_pointer_result
  use recursive_results
  type(node), pointer :: h, c, p
  integer, pointer :: q(:)
  integer :: i
  allocate(h); h%v = 1
  allocate(h%nx); h%nx%v = 2
  allocate(h%nx%nx); h%nx%nx%v = 3
  c => copy(h)
  p => c
  do while (associated(p))
    write(*,'(i4)', advance='no') p%v
    p => p%nx
  end do
  write(*,*)
  q => ramp(4)
  write(*,'(4i4)') q
  deallocate(q)
  write(*,'(l2)') associated(q)
  i = sum(ramp(3))
  write(*,'(i4)') i
end program
