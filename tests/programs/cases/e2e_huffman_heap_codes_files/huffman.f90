module huffman
  use node_heap
  implicit none
  private
  public :: build_tree, make_codes, encode, decode, tree_t, maxcode

  integer, parameter :: maxcode = 64

  type tree_t
    integer :: nnodes = 0
    integer :: left(0:511) = -1, right(0:511) = -1
    integer :: sym(0:511) = -1
    integer :: weight(0:511) = 0
    integer :: root = -1
  end type tree_t

contains

  subroutine build_tree(freq, t)
    integer, intent(in) :: freq(0:255)
    type(tree_t), intent(out) :: t
    type(heap_t) :: h
    type(hnode) :: a, b, c
    integer :: s, seq
    call heap_init(h, 4)
    seq = 0
    do s = 0, 255
      if (freq(s) > 0) then
        t%sym(t%nnodes) = s
        t%weight(t%nnodes) = freq(s)
        seq = seq + 1
        call heap_push(h, hnode(freq(s), t%nnodes, seq))
        t%nnodes = t%nnodes + 1
      end if
    end do
    if (heap_size(h) == 1) then
      a = heap_pop(h)
      t%left(t%nnodes) = a%id
      t%weight(t%nnodes) = a%weight
      t%root = t%nnodes
      t%nnodes = t%nnodes + 1
      return
    end if
    do while (heap_size(h) > 1)
      a = heap_pop(h)
      b = heap_pop(h)
      t%left(t%nnodes) = a%id
      t%right(t%nnodes) = b%id
      t%weight(t%nnodes) = a%weight + b%weight
      seq = seq + 1
      c = hnode(a%weight + b%weight, t%nnodes, seq)
      call heap_push(h, c)
      t%nnodes = t%nnodes + 1
    end do
    c = heap_pop(h)
    t%root = c%id
  end subroutine build_tree

  recursive subroutine walk(t, node, prefix, plen, codes, lens)
    type(tree_t), intent(in) :: t
    integer, intent(in) :: node, plen
    character(len=*), intent(in) :: prefix
    character(len=maxcode), intent(inout) :: codes(0:255)
    integer, intent(inout) :: lens(0:255)
    if (t%sym(node) >= 0) then
      if (plen == 0) then
        codes(t%sym(node)) = '0'
        lens(t%sym(node)) = 1
      else
        codes(t%sym(node)) = prefix(1:plen)
        lens(t%sym(node)) = plen
      end if
      return
    end if
    if (t%left(node) >= 0) call walk(t, t%left(node), prefix(1:plen)//'0', plen+1, codes, lens)
    if (t%right(node) >= 0) call walk(t, t%right(node), prefix(1:plen)//'1', plen+1, codes, lens)
  end subroutine walk

  subroutine make_codes(t, codes, lens)
    type(tree_t), intent(in) :: t
    character(len=maxcode), intent(out) :: codes(0:255)
    integer, intent(out) :: lens(0:255)
    codes = ' '
    lens = 0
    call walk(t, t%root, '', 0, codes, lens)
  end subroutine make_codes

  subroutine encode(text, codes, lens, bits, nbits)
    character(len=*), intent(in) :: text
    character(len=maxcode), intent(in) :: codes(0:255)
    integer, intent(in) :: lens(0:255)
    character(len=*), intent(out) :: bits
    integer, intent(out) :: nbits
    integer :: i, n
    nbits = 0
    bits = ' '
    do i = 1, len(text)
      n = lens(ichar(text(i:i)))
      if (nbits + n > len(bits)) then
        nbits = -1
        return
      end if
      bits(nbits+1:nbits+n) = codes(ichar(text(i:i)))(1:n)
      nbits = nbits + n
    end do
  end subroutine encode

  function decode(t, bits, nout) result(text)
    type(tree_t), intent(in) :: t
    character(len=*), intent(in) :: bits
    integer, intent(in) :: nout
    character(len=nout) :: text
    integer :: i, node, k
    node = t%root
    k = 0
    i = 1
    do while (k < nout)
      if (t%sym(node) >= 0) then
        k = k + 1
        text(k:k) = achar(t%sym(node))
        node = t%root
        cycle
      end if
      if (bits(i:i) == '0') then
        node = t%left(node)
      else
        node = t%right(node)
      end if
      i = i + 1
    end do
  end function decode
end module huffman
