! An internal procedure's generic block names module procedures of its
! host's module, one of them defined after the host.
module printers
  implicit none
contains
  subroutine print_all
    call inner
  contains
    subroutine inner
      interface put
        module procedure put_logical, put_integer
      end interface
      call put(.true.)
      call put(4)
    end subroutine inner
  end subroutine print_all
  subroutine put_logical(l)
    logical, intent(in) :: l
    print '(a,l2)', 'logical', l
  end subroutine put_logical
  subroutine put_integer(i)
    integer, intent(in) :: i
    print '(a,i3)', 'integer', i
  end subroutine put_integer
  subroutine put_text(s)
    character(len=*), intent(in) :: s
    print '(2a)', 'text ', s
  end subroutine put_text
end module printers
