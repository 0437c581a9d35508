! Under -Kauto a PRIVATE module variable stays in the module's storage:
! one module procedure sets it and another reads it after the first returned.
module auto_private_store
  implicit none
  integer, private :: count
  real, private :: table(4)
  integer, allocatable, private :: held(:)
  integer :: shown(2)
contains
  subroutine put(n)
    integer, intent(in) :: n
    integer :: i
    count = n
    table = (/ (real(i) * n, i = 1, 4) /)
    if (.not. allocated(held)) allocate(held(n))
    held = n + 1
  end subroutine put
  subroutine bump()
    count = count + 1
    table(1) = table(1) + 0.5
  end subroutine bump
  integer function total()
    total = count + size(held) + sum(held)
  end function total
  subroutine show()
    shown = (/ count, nint(sum(table)) /)
    print '(i4, 4f6.1)', count, table
  end subroutine show
end module auto_private_store

program auto_private_module_variables
  use auto_private_store
  implicit none
  call put(3)
  call bump()
  call show()
  print '(3i4)', total(), shown
end program auto_private_module_variables
