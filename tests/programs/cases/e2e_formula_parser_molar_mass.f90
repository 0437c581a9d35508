module elements_m
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  character(len=2), parameter :: sym(10) = (/ 'H ', 'He', 'C ', 'N ', 'O ', 'Na', 'Mg', 'S ', 'Cl', 'Ca' /)
  real(dp), parameter :: mass(10) = (/ 1.008_dp, 4.0026_dp, 12.011_dp, 14.007_dp, 15.999_dp, &
                                       22.990_dp, 24.305_dp, 32.06_dp, 35.45_dp, 40.078_dp /)
contains
  integer function element_index(s)
    character(len=*), intent(in) :: s
    integer :: k
    element_index = 0
    do k = 1, size(sym)
      if (trim(sym(k)) == s) then
        element_index = k
        return
      end if
    end do
  end function element_index

  logical function is_upper(c)
    character, intent(in) :: c
    is_upper = lge(c, 'A') .and. lle(c, 'Z')
  end function is_upper

  logical function is_lower(c)
    character, intent(in) :: c
    is_lower = c >= 'a' .and. c <= 'z'
  end function is_lower

  recursive subroutine parse(f, pos, counts, ok)
    character(len=*), intent(in) :: f
    integer, intent(inout) :: pos
    integer, intent(inout) :: counts(:)
    logical, intent(inout) :: ok
    integer :: local(size(counts)), k, mult, e
    character(len=2) :: s
    do while (pos <= len_trim(f) .and. ok)
      select case (f(pos:pos))
      case ('(')
        pos = pos + 1
        local = 0
        call parse(f, pos, local, ok)
        if (.not. ok) return
        if (pos > len_trim(f)) then
          ok = .false.
          return
        end if
        if (f(pos:pos) /= ')') then
          ok = .false.
          return
        end if
        pos = pos + 1
        mult = read_count(f, pos)
        counts = counts + mult*local
      case (')')
        return
      case ('A':'Z')
        s = f(pos:pos)
        pos = pos + 1
        if (pos <= len(f)) then
          if (is_lower(f(pos:pos))) then
            s(2:2) = f(pos:pos)
            pos = pos + 1
          end if
        end if
        e = element_index(trim(s))
        if (e == 0) then
          ok = .false.
          return
        end if
        k = read_count(f, pos)
        counts(e) = counts(e) + k
      case default
        ok = .false.
      end select
    end do
  end subroutine parse

  integer function read_count(f, pos)
    character(len=*), intent(in) :: f
    integer, intent(inout) :: pos
    integer :: last, ios
    last = verify(f(pos:), '0123456789')
    if (last == 0) last = len(f) - pos + 2
    if (last == 1) then
      read_count = 1
    else
      read (f(pos:pos+last-2), *, iostat=ios) read_count
      if (ios /= 0) read_count = 1
      pos = pos + last - 1
    end if
  end function read_count
end module elements_m

program molar_masses
  use elements_m
  implicit none
  character(len=20) :: formulas(8)
  integer :: counts(size(sym)), i, pos, k
  logical :: ok
  character(len=60) :: line
  formulas = (/ 'H2O                 ', 'C6H12O6             ', 'Ca(OH)2             ', &
                'Mg3(PO4)2           ', 'NaCl                ', '(CH3)3C(CH2)2OH     ', &
                'Ca((OH)2)3          ', 'C2H5O(H             ' /)
  do i = 1, size(formulas)
    counts = 0
    pos = 1
    ok = .true.
    call parse(formulas(i), pos, counts, ok)
    if (ok .and. pos <= len_trim(formulas(i))) ok = .false.
    if (ok) then
      line = ''
      do k = 1, size(sym)
        if (counts(k) > 0) write (line(len_trim(line)+2:), '(a, i0)') trim(sym(k)), counts(k)
      end do
      write (*, '(a20, f10.3, 2x, a)') formulas(i), sum(counts*mass), trim(adjustl(line))
    else
      write (*, '(a20, a)') formulas(i), '   invalid'
    end if
  end do
  write (*, '(a, i3, i3, i3)') 'scan/index:', scan('Mg3(PO4)2', '()'), index('Mg3(PO4)2', 'PO'), &
      scan('Mg3(PO4)2', '0123456789', back=.true.)
  write (*, '(a, 3l2)') 'lexical:', llt('Ca', 'C'), lgt('a', 'B'), 'a' > 'B'
  write (*, '(a, a, a)') '[', adjustr('  left'), ']'
  write (*, '(a, i3, i3)') 'len:', len_trim('  pad   '), len('  pad   ')
  write (*, '(a, a)') 'repeat:', repeat('-=', 5)
end program molar_masses
