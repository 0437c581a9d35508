! A P edit descriptor without its count in a FORMAT held in a CHARACTER
! value is error 155, as the compiler refuses it in a FORMAT it sees: a
! comma left out after I3 in '(I3 1P F6.2)' makes I31 and a bare P. Signed
! and unsigned counts still set the scale factor.
program format_text_scale_count
  implicit none
  character(len=20) :: f(5)
  character(len=40) :: line
  integer :: ios, k
  f(1) = '(I3 P I3)'
  f(2) = '(I3 1P F6.2)'
  f(3) = '(P,F6.2)'
  f(4) = '(I3,1P F7.2)'
  f(5) = '(I3,-1P,F7.3)'
  do k = 1, 5
    line = ''
    write(line, f(k), iostat=ios) 1, 2.5
    print '(a, i4, 3a)', f(k)(1:14), ios, ' [', trim(line), ']'
  end do
  write(*, f(1)) 3, 4
  print '(a)', 'continued'
end program format_text_scale_count
