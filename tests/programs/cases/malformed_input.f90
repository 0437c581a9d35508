! Numeric input without some of its digits: a lone sign or point reads as
! zero, an exponent letter or sign without digits is exponent 0, and a
! second leading sign is passed over; a character out of place (a sign
! after the exponent sign, a second point) gets a nonzero IOSTAT= and takes
! the ERR= branch. A list-directed -0 has no significant digit and reads
! as +0.0.
program malformed_input
  implicit none
  real :: x
  integer :: i, ios, bits
  character(len=8) :: text
  ! The bits of x, to see the sign of a zero.
  equivalence (x, bits)
  call list_integer('--3')
  call list_integer('+')
  call list_integer('-')
  call list_integer('-3')
  call list_real('1e')
  call list_real('1e+')
  call list_real('.')
  call list_real('1e5')
  call list_real('1e+-2')
  call list_real('1.5.')
  call f_field('1e      ')
  call f_field('    -1.e')
  call f_field('  1.5e+1')
  call f_field('  1.5E  ')
  call f_field('  1.5+  ')
  call i_field('-    ')
  call i_field('+    ')
  call i_field('  -12')
  call i_field('  5- ')
  call err_branch('1e')
  call err_branch('1e+')
  call err_branch('.')
  call err_branch('2.5')
  call err_branch('1e+-2')
  text = '-0'
  read (text, *, iostat=ios) x
  if (bits < 0) then
    print '(I2,A)', ios, ' -0 read with its sign'
  else
    print '(I2,A)', ios, ' -0 read without its sign'
  end if
  text = '-3 1e5'
  read (text, *, iostat=ios) i, x
  print '(I2,I3,F9.1)', ios, i, x
contains
  subroutine report(what, text, ios, value)
    character(len=*), intent(in) :: what, text
    integer, intent(in) :: ios
    real, intent(in) :: value
    if (ios /= 0) then
      print '(4A)', what, ' [', text, '] error'
    else
      print '(4A,F10.3)', what, ' [', text, '] read', value
    end if
  end subroutine report
  subroutine list_integer(text)
    character(len=*), intent(in) :: text
    integer :: i, ios
    i = 99
    read (text, *, iostat=ios) i
    call report('list-directed INTEGER', text, ios, real(i))
  end subroutine list_integer
  subroutine list_real(text)
    character(len=*), intent(in) :: text
    real :: x
    integer :: ios
    x = 99
    read (text, *, iostat=ios) x
    call report('list-directed REAL', text, ios, x)
  end subroutine list_real
  subroutine f_field(text)
    character(len=*), intent(in) :: text
    real :: x
    integer :: ios
    x = 99
    read (text, '(F8.2)', iostat=ios) x
    call report('F8.2', text, ios, x)
  end subroutine f_field
  subroutine i_field(text)
    character(len=*), intent(in) :: text
    integer :: i, ios
    i = 99
    read (text, '(I5)', iostat=ios) i
    call report('I5', text, ios, real(i))
  end subroutine i_field
  subroutine err_branch(text)
    character(len=*), intent(in) :: text
    real :: x
    read (text, *, err=10) x
    print '(3A)', 'no ERR= branch for [', text, ']'
    return
10  print '(3A)', 'ERR= branch for [', text, ']'
  end subroutine err_branch
end program malformed_input
