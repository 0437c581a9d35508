module recursion_kit
  implicit none
contains
  recursive subroutine quicksort(a)
    integer, intent(inout) :: a(:)
    integer :: p, i, j, t, n
    n = size(a)
    if (n <= 1) return
    p = a(n)
    i = 0
    do j = 1, n - 1
      if (a(j) <= p) then
        i = i + 1
        t = a(i); a(i) = a(j); a(j) = t
      end if
    end do
    t = a(i + 1); a(i + 1) = a(n); a(n) = t
    call quicksort(a(:i))
    call quicksort(a(i + 2:))
  end subroutine quicksort

  recursive integer function hanoi(n, from, to, via) result(moves)
    integer, intent(in) :: n, from, to, via
    if (n == 0) then
      moves = 0
    else
      moves = hanoi(n - 1, from, via, to) + 1 + hanoi(n - 1, via, to, from)
    end if
  end function hanoi

  recursive integer function binomial(n, k) result(b)
    integer, intent(in) :: n, k
    if (k == 0 .or. k == n) then
      b = 1
    else
      b = binomial(n - 1, k - 1) + binomial(n - 1, k)
    end if
  end function binomial

  subroutine permutations(n, count_out, first_ten)
    integer, intent(in) :: n
    integer, intent(out) :: count_out
    character(len=*), intent(out) :: first_ten(:)
    integer :: p(n)
    logical :: used(n)
    count_out = 0
    used = .false.
    call place(1)
  contains
    recursive subroutine place(k)
      integer, intent(in) :: k
      integer :: v, j
      if (k > n) then
        count_out = count_out + 1
        if (count_out <= size(first_ten)) then
          do j = 1, n
            first_ten(count_out)(j:j) = achar(iachar('0') + p(j))
          end do
        end if
        return
      end if
      do v = 1, n
        if (used(v)) cycle
        used(v) = .true.
        p(k) = v
        call place(k + 1)
        used(v) = .false.
      end do
    end subroutine place
  end subroutine permutations
end module recursion_kit

program recursion_tour
  use recursion_kit
  implicit none
  integer :: a(15), i, n
  character(len=4) :: firsts(6)
  a = (/ (mod(i * 37, 23) - 11, i = 1, 15) /)
  call quicksort(a)
  write (*, '(a, 15i4)') 'sorted ', a
  write (*, '(a, l1)') 'ordered ', all(a(1:14) <= a(2:15))
  write (*, '(a, 3i6)') 'hanoi ', hanoi(3, 1, 3, 2), hanoi(10, 1, 3, 2), hanoi(0, 1, 2, 3)
  write (*, '(a, 6i5)') 'binomial ', (binomial(10, i), i = 0, 5)
  firsts = ''
  call permutations(4, n, firsts)
  write (*, '(a, i4, 6(1x, a))') 'permutations ', n, firsts
end program recursion_tour
