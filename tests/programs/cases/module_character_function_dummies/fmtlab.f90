module fmtlab
  implicit none
contains
  character(len=3) function short_lab(x)
    real, intent(in) :: x
    write (short_lab, '(i3)') nint(x)
  end function short_lab
  character(len=9) function long_lab(x)
    real, intent(in) :: x
    write (long_lab, '(es9.2)') x
  end function long_lab
  function bracket(lab, x) result(s)
    character(len=*), external :: lab
    real, intent(in) :: x
    character(len=14) :: s
    s = '<' // lab(x) // '>'
  end function bracket
  integer function lab_len(lab)
    character(len=*) :: lab
    external lab
    lab_len = len(lab(0.0))
  end function lab_len
  subroutine relay(lab, x, out)
    character(len=*), external :: lab
    real, intent(in) :: x
    character(len=*), intent(out) :: out
    out = bracket(lab, x)
  end subroutine relay
end module fmtlab
