! A DO loop written with TO in free form: one message for the DO statement,
! none for a name "doi" under IMPLICIT NONE.
program do_to_free_form
  implicit none
  integer :: i
  do i = 1 to 10
    print *, i
  end do
end program do_to_free_form
