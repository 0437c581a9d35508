! CONTAINS inside an internal procedure is refused at the CONTAINS; the
! procedures nested there are passed over up to the END of the internal
! procedure, so the units around it keep their structure.
module holder
  implicit none
contains
  subroutine outer_in_module()
    call helper()
  contains
    subroutine helper()
      call deeper()
    contains
      recursive subroutine deeper()
        interface
          subroutine ext(i)
            integer :: i
          end subroutine
        end interface
        call ext(1)
      end subroutine
    end subroutine
  end subroutine
end module

program nested_contains
  implicit none
  call outer()
  call sibling()
contains
  subroutine outer()
    call inner()
  contains
    integer function twice(i)
      integer :: i
      twice = 2 * i
    end function
    subroutine inner()
      print *, twice(2)
    end subroutine
  end subroutine
  subroutine sibling()
    print *, 'sibling'
  end subroutine
end program
