program main
  use labels
  implicit none
  character(len=6) :: w(3)
  w = (/ 'red   ', 'green ', 'blue  ' /)
  write(*,'(a,"|",i0)') join('left  ', 'right'), len(join('left  ', 'right'))
  write(*,'(a,"|",i0)') join(w), len(join(w))
  write(*,'(a,"|",i0)') join(w(2:)), len(join(w(2:)))
  write(*,'(a,"|",i0)') quoted('abc'), len(quoted('abc'))
  write(*,'(a,"|",i0)') spaced('abc'), len(spaced('abc'))
  write(*,'(a,"|",i0)') framed('x'), len(framed('x'))
  write(*,'(a,"|",i0)') framed('longer'), len(framed('longer'))
  write(*,'(a,"|",i0)') labelled('k', 'v1'), len(labelled('k', 'v1'))
  write(*,'(a,"|")') join(join('a', 'b'), quoted('c'))
  write(*,'(a,"|",i0)') with_unit('3.5', 1), len(with_unit('3.5', 2))
  write(*,'(a,"|",i0)') unit_list('si:'), len(unit_list('si:'))
end program main
