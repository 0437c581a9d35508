program host_lengths
  implicit none
  interface
    subroutine outer(s, arr)
      character(len=*), intent(in) :: s, arr(:)
    end subroutine
  end interface
  call outer('hello world', (/ 'ab ', 'cde' /))
end program host_lengths

  subroutine outer(s, arr)
    character(len=*), intent(in) :: s, arr(:)
    character(len=len(s)) :: copy
    copy = s
    call inner()
    write(*,'(A)') shout()
  contains
    subroutine inner()
      write(*,'(I0,1X,I0,1X,A,1X,A)') len(s), len(arr), s(7:), arr(2)(2:)
      write(*,'(I0,1X,A)') len(copy), copy(1:5)
    end subroutine
    function shout() result(r)
      character(len=len(s)+1) :: r
      r = s // '!'
    end function
  end subroutine
