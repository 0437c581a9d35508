! Undefined-value checks (-Hu) of a module's variables that another
! module uses and whose procedures alone reach them: those procedures
! fill them once, so the value one sets stays set and one never set is
! reported.
module hu_base_state
  implicit none
  integer :: hits, misses
end module hu_base_state
module hu_wrapper
  use hu_base_state, only: hits, misses
  implicit none
  private
  public :: record, show
contains
  subroutine record()
    hits = 1
  end subroutine record
  subroutine show()
    print *, hits
    if (misses > 0) print *, 'misses'
  end subroutine show
end module hu_wrapper
program checks_undefined_module_chain
  use hu_wrapper
  implicit none
  call record()
  call show()
end program checks_undefined_module_chain
