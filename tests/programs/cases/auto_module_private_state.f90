! Under -Kauto a module's PRIVATE variables keep the module's storage: they
! hold their values between calls of the module's procedures.
module tally
  implicit none
  private
  public :: record, report, peak
  integer :: hits, last
  integer, save :: kept = 0
  real :: total(3)
  character(len=8) :: label
  integer, public :: seen = 0
contains
  subroutine record(x, name)
    integer, intent(in) :: x
    character(len=*), intent(in) :: name
    if (seen == 0) then
      hits = 0
      total = 0.0
    end if
    hits = hits + 1
    last = x
    kept = max(kept, x)
    total(mod(x, 3) + 1) = total(mod(x, 3) + 1) + x
    label = name
    seen = seen + 1
  end subroutine record
  subroutine report()
    write(*,'(a,i0,a,i0,a,i0,a,3f6.1,1x,a)') 'hits ', hits, ' last ', last, ' kept ', kept, ' totals', &
         total, trim(label)
  end subroutine report
  integer function peak()
    peak = kept
  end function peak
end module tally

program module_private_state
  use tally
  implicit none
  integer :: i
  do i = 1, 7
    call record(i * i, 'sq')
  end do
  call report()
  call record(5, 'five')
  call report()
  write(*,'(a,i0,a,i0)') 'peak ', peak(), ' seen ', seen
end program module_private_state
